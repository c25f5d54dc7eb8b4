/*
 * Answers a request for an ad with an error report naming the placement.
 */
#include "platform/no_ads.h"

#include <string>

namespace platform {

void No_ads::show(std::string_view placement) {
    reports_.error("ads are switched off; '" + std::string(placement) + "' not shown");
}

}  // namespace platform
