// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Converting many files at once.
#include <cstddef>
#include <cstdio>
#include <vector>

#include "cli/file_job.h"
#include "cli/progress_bar.h"

namespace veltrano::cli {

// Runs every job on up to workers threads, each thread taking the next job
// from a shared queue. The jobs' messages and warnings go to messages in job order, so a
// run's report does not depend on which thread was faster. progress, when
// given, follows the finished jobs and is erased at the end. Returns the
// number of failed jobs.
std::size_t RunBatch(const std::vector<FileJob>& jobs, const JobOptions& options, unsigned workers, std::FILE* messages,
                     ProgressBar* progress);

}  // namespace veltrano::cli
