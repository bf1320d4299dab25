#pragma once
// What a game takes from outside, its seeds and keys, kept as its journal keeps them: a game
// played through the journal host with this as its sink can be played back, or reviewed, from
// the journal it leaves.

#include "app/journal_host.hpp"
#include "store/journal.hpp"

namespace crib::test {

class JournalMoves : public RecordSink {
  public:
    void record(const Recorded& r) override {
        journal.records.push_back({r.kind == Recorded::Kind::Seed ? store::JournalRecord::Kind::seed
                                                                  : store::JournalRecord::Kind::key,
                                   r.value});
    }
    store::Journal journal;
};

}  // namespace crib::test
