#pragma once

#include <vector>

class Racket_item;

/// The racket records and the racket in use, made from the racket catalogue.
namespace Racket_choice {

/// Creates the per-racket records for catalogue, in its order, once per process
/// (Records::fill_racket_records); a later call adds nothing.
void fill_records(const std::vector<const Racket_item*>& catalogue);
/// Puts the racket whose id is Records::selected_racket into Match_choice::racket_in_use,
/// gold when Records::selected_racket_gold > 0. An id not in the catalogue changes nothing.
void apply_selected(const std::vector<const Racket_item*>& catalogue);

}  // namespace Racket_choice
