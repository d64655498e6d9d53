// Whether, and into how many spool jobs, a multi-card document is split: one job per card, or
// per card pair when both sides of every card are printed.
#pragma once

#include <optional>

#include "driver_devmode.h"

// The most pages an application may announce; a larger count is taken as damaged.
constexpr DWORD kMaxAnnouncedPages = 10000;

struct CardSplitPlan {
    bool pairMode;  // two pages, front and back, per card
    DWORD cardJobCount;
};

// The plan for a document of `pagesInDoc` pages printed with this driver's `devmode` (null:
// none); nothing when the document stays one job.
std::optional<CardSplitPlan> PlanCardSplit(const DriverDevmode* devmode, DWORD pagesInDoc);

// The pages that job `index` of the plan receives.
DWORD PagesOfCardJob(const CardSplitPlan& plan, DWORD pagesInDoc, DWORD index);
