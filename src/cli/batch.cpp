// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/process_io.h"

namespace veltrano::cli {
namespace {

// Collects outcomes as threads finish them and passes them on in job order.
class OrderedReport {
public:
    // One slot per job, indexed by the job's place in the list. Finish updates every member below
    // under mutex_.
    OrderedReport(std::size_t jobCount, std::FILE* messages, ProgressBar* progress)
        : outcomes_(jobCount), messages_(messages), progress_(progress) {}

    void Finish(std::size_t job, JobOutcome outcome) {
        std::lock_guard lock(mutex_);
        outcomes_[job] = std::move(outcome);
        ++finished_;
        // This loop reports the run of finished jobs that starts at the first unreported one. Take
        // three jobs where job 2 finishes first: nothing is reported yet. When job 0 finishes,
        // only job 0 is reported, because slot 1 is still empty. When job 1 finishes, jobs 1 and 2
        // are reported together. reset frees each reported outcome.
        while (reported_ < outcomes_.size() && outcomes_[reported_]) {
            Report(*outcomes_[reported_]);
            outcomes_[reported_].reset();
            ++reported_;
        }
        // The bar counts finished jobs, whether or not they have been reported yet.
        if (progress_)
            progress_->Show(finished_);
    }

    // Read without the lock, so it is only meaningful once every thread calling Finish has ended.
    std::size_t Failures() const { return failures_; }

private:
    void Report(const JobOutcome& outcome) {
        // A job that succeeded without warnings writes nothing at all.
        if (outcome.ok && outcome.warnings.empty())
            return;
        // The bar is erased before any message, so that the two never share a line.
        if (progress_)
            progress_->Hide();
        for (const auto& warning : outcome.warnings)
            WriteMessage(messages_, warning + "\n");
        if (!outcome.ok) {
            ++failures_;
            WriteMessage(messages_, "veltrano-convert: " + outcome.message + "\n");
        }
        std::fflush(messages_);
    }

    std::mutex mutex_;
    std::vector<std::optional<JobOutcome>> outcomes_;
    std::FILE* messages_;
    ProgressBar* progress_;
    std::size_t finished_ = 0;
    std::size_t reported_ = 0;
    std::size_t failures_ = 0;
};

}  // namespace

std::size_t RunBatch(const std::vector<FileJob>& jobs, const JobOptions& options, unsigned workers, std::FILE* messages,
                     ProgressBar* progress) {
    OrderedReport report(jobs.size(), messages, progress);
    std::atomic<std::size_t> nextJob{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread. A thread stops once the
        // index it draws is past the last job.
        for (std::size_t job; (job = nextJob++) < jobs.size();)
            report.Finish(job, RunJob(jobs[job], options));
    };
    std::vector<std::thread> threads;
    // At least one thread and never more than one per job. For example, workers of 0 gives one
    // thread, and 8 workers for 3 jobs give 3 threads.
    const auto count = std::clamp<std::size_t>(workers, 1, jobs.size());
    for (std::size_t i = 0; i < count; ++i)
        threads.emplace_back(work);
    for (auto& thread : threads)
        thread.join();
    if (progress)
        progress->Hide();
    // Read only after every thread has joined, so it holds the final count.
    return report.Failures();
}

}  // namespace veltrano::cli
