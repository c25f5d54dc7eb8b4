/*
 * Passes update straight on to Data_record::sync_data, keeping no state here.
 */
#include "progression/sync_data.h"

#include "progression/data_record.h"

void Sync_data::update() {
    Data_record::sync_data();
}
