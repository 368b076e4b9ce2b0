#pragma once
// The benchmark's table: every figure beside dialog's and its target,
// part by part, and at the end how many targets were missed.

#include "bench_common.h"
#include "sessions.h"

namespace qx415::bench {

void PrintTable(const Options& o, const Figures& f);

}  // namespace qx415::bench
