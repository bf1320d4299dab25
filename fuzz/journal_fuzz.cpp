// libFuzzer target: the input is the text of a journal file. The reader must never fail or
// read past what it says it read, and what it reads must read back the same when written out
// again; a record cut short must leave exactly the records before it.
#include <cstdio>
#include <string>
#include <string_view>

#include "store/journal.hpp"

namespace {

[[noreturn]] void problem(const char* what) {
    std::fprintf(stderr, "journal_fuzz: %s\n", what);
    __builtin_trap();
}

// The journal as the writer writes it.
std::string written(const crib::store::Journal& j) {
    std::string text = "crib-journal " + std::to_string(j.version) + "\n";
    text += "program " + j.program + "\nstarted " + j.started + "\n";
    for (const auto& [name, value] : j.options) text += "option " + name + " " + value + "\n";
    std::size_t set = 0;
    for (std::size_t i = 0; i <= j.records.size(); ++i) {
        for (; set < j.settings.size() && j.settings[set].before == i; ++set)
            text += "set " + j.settings[set].name + " " + j.settings[set].value + "\n";
        if (i == j.records.size()) break;
        const auto& r = j.records[i];
        text += (r.kind == crib::store::JournalRecord::Kind::seed ? "seed " : "key ") +
                std::to_string(r.value) + "\n";
    }
    if (j.ended) text += "end " + *j.ended + "\n";
    return text;
}

bool sameJournal(const crib::store::Journal& a, const crib::store::Journal& b) {
    return a.version == b.version && a.program == b.program && a.started == b.started &&
           a.options == b.options && a.records == b.records && a.settings == b.settings &&
           a.ended == b.ended;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using crib::store::JournalDamage;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const crib::store::JournalReading r = crib::store::parseJournal(text);
    if (r.cleanBytes > text.size()) problem("read past the end");
    if ((r.damage == JournalDamage::none) != r.description.empty())
        problem("damage without a description, or a description without damage");
    if (r.damage == JournalDamage::none && r.cleanBytes != text.size())
        problem("no damage, but not all of it read");
    for (const auto& s : r.journal.settings)
        if (s.before > r.journal.records.size()) problem("a setting after the last record");
    if (!r.outcome().ok()) return 0;
    if (r.journal.program.empty() || r.journal.started.empty()) problem("usable without a header");
    // The part read cleanly reads the same on its own, with no damage.
    const crib::store::JournalReading clean =
        crib::store::parseJournal(text.substr(0, r.cleanBytes));
    if (clean.damage != JournalDamage::none || !sameJournal(clean.journal, r.journal))
        problem("the clean part reads differently on its own");
    // Written out again, it reads back the same.
    const crib::store::JournalReading again = crib::store::parseJournal(written(r.journal));
    if (again.damage != JournalDamage::none || !sameJournal(again.journal, r.journal))
        problem("written out again it reads differently");
    if (!r.journal.records.empty() && r.lineOf(r.journal.records.size() - 1) == 0)
        problem("a record on no line");
    return 0;
}
