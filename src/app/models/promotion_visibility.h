#pragma once

#include <cstdint>

#include "app/models/app_context.h"

// Marker in a promotion name or an applied name that keeps it out of the applied count.
inline constexpr const char* kHidePromoMarker = "@hide_promo@";

// The count of applied promotions the order view shows: promotionsApplied less the promotions and the
// applied names carrying the hide marker, never below 0.
std::int64_t visiblePromotionsApplied(const Loyalty& loyalty);
