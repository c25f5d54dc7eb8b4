#pragma once

class Racket_item;

/// The racket in use and whether its gold variant is used. One shared instance travels
/// between scenes as Match_choice::racket_in_use.
class Racket_in_use final {
public:
    /// The racket in use; null until the selected racket is applied at start-up.
    const Racket_item* racket = nullptr;
    bool golden_racket = false;
};
