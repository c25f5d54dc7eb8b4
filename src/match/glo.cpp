/*
 * Defines Glo's static state, which belongs to no instance; on_destroy clears ins only if it still
 * points at this object.
 */
#include "match/glo.h"

#include "core/helper.h"

Glo* Glo::ins = nullptr;
int Glo::difficulty_index = 0;
bool Glo::is_tutorial = false;
Costume_data Glo::costume_data;

void Glo::awake() {
    ins = Helper::singleton_check(this, ins);
}

void Glo::on_destroy() {
    if (ins == this) ins = nullptr;
}

void Glo::update() {}

void Glo::on_application_pause(bool) {}

void Glo::on_application_quit() {}
