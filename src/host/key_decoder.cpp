#include "host/key_decoder.hpp"

#include "host/host.hpp"

namespace crib {

namespace {

constexpr unsigned char kEsc = 27;
constexpr std::string_view kPasteStart = "200";
constexpr std::string_view kPasteEnd = "\x1b[201~";

bool isParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool isIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }
bool isContinuation(unsigned char b) { return b >= 0x80 && b <= 0xbf; }

// Continuation bytes after a UTF-8 lead byte, or -1 when b starts no character.
int utf8Length(unsigned char b) {
    if (b >= 0xc2 && b <= 0xdf) return 1;
    if (b >= 0xe0 && b <= 0xef) return 2;
    if (b >= 0xf0 && b <= 0xf4) return 3;
    return -1;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<int>& keys) {
    for (char c : bytes) feed(static_cast<unsigned char>(c), keys);
}

void KeyDecoder::finish(std::vector<int>& keys) {
    if (!dropping_) keys.push_back(kOtherKey);
    dropping_ = false;
    state_ = State::Ground;
}

void KeyDecoder::feed(unsigned char b, std::vector<int>& keys) {
    switch (state_) {
        case State::Ground:
            if (b == kEsc) {
                state_ = State::Escape;
            } else if (utf8_ && utf8Length(b) > 0) {
                utf8Left_ = utf8Length(b);
                state_ = State::Utf8;
            } else {
                keys.push_back(b);
            }
            return;

        case State::Escape:
            if (b == '[') {
                params_.clear();
                state_ = State::Csi;
            } else if (b == 'O') {
                state_ = State::Ss3;
            } else if (b == kEsc) {
                // ESC ESC: Alt with Escape, or Alt with a key that sends a sequence; the
                // whole of it is still one key.
            } else if (utf8_ && utf8Length(b) > 0) {
                utf8Left_ = utf8Length(b);  // Alt with a non-ASCII character
                state_ = State::Utf8;
            } else {
                finish(keys);  // Alt with a key
            }
            return;

        case State::Csi:
            if (params_.empty() && b == '[') {
                state_ = State::CsiBracket;  // the Linux console's F1 to F5: ESC [ [ A
            } else if (isParameter(b) || isIntermediate(b)) {
                if (params_.size() < 16) params_ += static_cast<char>(b);
            } else if (isFinal(b)) {
                if (b == '~' && params_ == kPasteStart) {
                    pasteEnd_ = 0;
                    state_ = State::Paste;
                } else {
                    finish(keys);
                }
            } else {
                // Not part of a sequence: the broken sequence is one key, the byte its own.
                finish(keys);
                feed(b, keys);
            }
            return;

        case State::CsiBracket:
            finish(keys);
            if (!isFinal(b)) feed(b, keys);
            return;

        case State::Ss3:
            if (isParameter(b)) return;  // modifiers, as in ESC O 1 ; 5 P
            finish(keys);
            if (!isFinal(b)) feed(b, keys);
            return;

        case State::Utf8:
            if (!isContinuation(b)) {
                finish(keys);
                feed(b, keys);
            } else if (--utf8Left_ == 0) {
                finish(keys);
            }
            return;

        case State::Paste:
            if (b == static_cast<unsigned char>(kPasteEnd[pasteEnd_])) {
                if (++pasteEnd_ == kPasteEnd.size()) finish(keys);
            } else {
                pasteEnd_ = (b == kEsc) ? 1 : 0;
            }
            return;
    }
}

void KeyDecoder::expire(std::vector<int>& keys) {
    if (pending()) finish(keys);
}

}  // namespace crib
