/*
 * Joins the lines of both sources, prints them, and hands the joined text to publish_ when it
 * differs from the last one.
 */
#include "app/notes.hpp"

#include <cstdio>

namespace crib {

Notes::~Notes() {
    if (publish_ && !published_.empty()) publish_(nullptr);
}

void Notes::set(From from, std::vector<std::string> lines) {
    (from == From::Files ? files_ : config_) = std::move(lines);
    publish();
}

std::vector<std::string> Notes::lines() const {
    std::vector<std::string> all = files_;
    all.insert(all.end(), config_.begin(), config_.end());
    return all;
}

void Notes::say() const {
    for (const std::string& line : lines()) std::fprintf(stderr, "%s\n", line.c_str());
}

void Notes::publish() {
    if (!publish_) return;
    std::string text;
    for (const std::string& line : lines()) text += line + "\n";
    if (!published_.empty() && published_.back() == text) return;
    // push_back on a deque leaves its other elements where they are, so pointers published earlier
    // stay good.
    published_.push_back(std::move(text));
    publish_(published_.back().c_str());
}

}  // namespace crib
