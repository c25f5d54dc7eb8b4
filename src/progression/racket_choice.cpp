/*
 * Links the racket catalogue to the records: one function turns items into record ids, the other
 * turns the saved id back into an item. Both skip null entries.
 */
#include "progression/racket_choice.h"

#include "progression/match_choice.h"
#include "progression/racket_item.h"
#include "progression/records.h"

namespace Racket_choice {

void fill_records(const std::vector<const Racket_item*>& catalogue) {
    if (!Records::racket_records.empty()) return;
    std::vector<int> ids;
    ids.reserve(catalogue.size());
    for (const Racket_item* racket : catalogue)
        if (racket) ids.push_back(racket->id);
    Records::fill_racket_records(ids);
}

// Reads the selection records as they stand, so they must be loaded first for a saved choice to
// take effect.
void apply_selected(const std::vector<const Racket_item*>& catalogue) {
    for (const Racket_item* racket : catalogue) {
        if (!racket || racket->id != Records::selected_racket.value) continue;
        Match_choice::racket_in_use.racket = racket;
        Match_choice::racket_in_use.golden_racket = Records::selected_racket_gold.value > 0;
        return;
    }
}

}  // namespace Racket_choice
