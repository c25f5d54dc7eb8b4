#pragma once

class Record;
class Racket_item;

/// One racket a chest may still give: its plain and gold records and its catalogue item.
/// Borrows all three; records and items live for the whole run.
class Racket_prize final {
public:
    /// "racket_<id>": 0 locked, 7 unlocked but unseen, 1000 seen.
    Record* record = nullptr;
    /// "racket_<id>_gold": 0..6 gold dots, 7 gold variant unlocked, 1000 seen.
    Record* gold_record = nullptr;
    const Racket_item* item = nullptr;
};
