#pragma once
// Runs a test under given locale separators and puts the previous ones back afterwards.
#include "core/water/units.h"

class LocaleGuard {
  public:
    LocaleGuard(char decimal, char grouping)
        : decimal_(LocaleDecimalPoint()), grouping_(LocaleGroupSeparator()) {
        SetLocaleSeparators(decimal, grouping);
        InitUnits();
    }
    ~LocaleGuard() {
        SetLocaleSeparators(decimal_, grouping_);
        InitUnits();
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

  private:
    char decimal_, grouping_;
};
