// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the conversion core: the line highlighter on real Pascal lines and
// whole documents, including the long line and the unclosed comments that a
// literal reading of the rules makes slow. After the table it says whether
// each speed target is met; the exit status is 1 when one is missed.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>

#include "convert/converter.h"
#include "convert/document_text.h"
#include "convert/highlighter.h"
#include "corpus.h"

// Heap in use and its peak, for the memory that a conversion needs on top of
// its input. The benchmarks run on one thread.
namespace heap {
std::size_t inUse = 0;
std::size_t peak = 0;
}  // namespace heap

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    heap::inUse += malloc_usable_size(p);
    heap::peak = std::max(heap::peak, heap::inUse);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p)
        return;
    heap::inUse -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace veltrano::bench {
namespace {

const std::vector<std::string>& Examples() {
    static const std::vector<std::string> examples = ReadExamples(VELTRANO_EXAMPLES);
    return examples;
}

void HighlightLines(benchmark::State& state, const std::vector<std::string>& lines) {
    LineHighlighter highlighter;
    CommentState comment;
    std::string out;
    for (auto _ : state) {
        std::int32_t index = 0;
        for (const auto& line : lines) {
            out.clear();
            highlighter.AppendMarkup(line, index++, false, comment, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

// Besides the rates, "memory" is what a process converting text would hold
// at its peak (the text, the heap the conversion takes on top of it, the page
// among it) as a multiple of input plus output.
void ConvertText(benchmark::State& state, const std::string& text, const ConversionOptions& options = {}) {
    std::size_t extra = 0, pageSize = 0;
    for (auto _ : state) {
        const std::size_t before = heap::inUse;
        heap::peak = before;
        CommentState comment;
        std::string page = ConvertDocument(text, options, comment);
        benchmark::DoNotOptimize(page.data());
        extra = std::max(extra, heap::peak - before);
        pageSize = page.size();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(CountLines(text)));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["memory"] = static_cast<double>(text.size() + extra) / static_cast<double>(text.size() + pageSize);
}

void BM_HighlightRealLines(benchmark::State& state) {
    static const auto lines = RealLines(Examples());
    HighlightLines(state, lines);
}
BENCHMARK(BM_HighlightRealLines);

void BM_HighlightTypicalLines(benchmark::State& state) {
    static const auto lines = TypicalLines();
    HighlightLines(state, lines);
}
BENCHMARK(BM_HighlightTypicalLines);

void BM_ConvertSourceCorpus(benchmark::State& state) {
    static const auto text = SourceCorpus(Examples(), 8u << 20);
    ConvertText(state, text);
}
BENCHMARK(BM_ConvertSourceCorpus)->Unit(benchmark::kMillisecond);

void BM_ConvertOneMegabyteLine(benchmark::State& state) {
    static const auto text = LongLine(1u << 20);
    ConvertText(state, text);
}
BENCHMARK(BM_ConvertOneMegabyteLine)->Unit(benchmark::kMillisecond);

// Linear in the line: the same line at 1 and 4 times the length.
void BM_ConvertDenseLine(benchmark::State& state) {
    const std::string text = DenseLine(static_cast<std::size_t>(state.range(0)) << 20);
    ConvertText(state, text);
}
BENCHMARK(BM_ConvertDenseLine)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// The processor time of the 32 MB line over that of the 8 MB one, converted
// in turn, as the median of the pairs' ratios ("growth"): the machine's busy
// and quiet moments hit the two of a pair alike, where two benchmarks run one
// after the other may each meet another.
void BM_DenseLineGrowth(benchmark::State& state) {
    static const std::string small = DenseLine(std::size_t{8} << 20);
    static const std::string large = DenseLine(std::size_t{32} << 20);
    const auto cpuSecondsOf = [](const std::string& text) {
        const std::clock_t start = std::clock();
        CommentState comment;
        const std::string page = ConvertDocument(text, {}, comment);
        benchmark::DoNotOptimize(page.data());
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    };
    std::vector<double> ratios;
    for (auto _ : state) {
        const double a = cpuSecondsOf(small);
        ratios.push_back(cpuSecondsOf(large) / a);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["growth"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_DenseLineGrowth)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_ConvertManyMarks(benchmark::State& state) {
    static const auto text = SourceCorpus(Examples(), 4u << 20);
    ConversionOptions options;
    options.marks = MarkedPassages(text, 1000);
    ConvertText(state, text, options);
}
BENCHMARK(BM_ConvertManyMarks)->Unit(benchmark::kMillisecond);

// So many marks that no table of moves over their first bytes fits: the
// time is to grow with the text and the marks' length, not their number.
void BM_Convert200kMarks(benchmark::State& state) {
    static const auto text = SourceCorpus(Examples(), 22u << 20);
    static const auto marks = MarkedPassages(text, 200000);
    ConversionOptions options;
    options.marks = marks;
    ConvertText(state, text, options);
}
BENCHMARK(BM_Convert200kMarks)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConvertOrdinaryLines(benchmark::State& state) {
    static const auto text = LinesFile(RealLines(Examples()), 20000, false);
    ConvertText(state, text);
}
BENCHMARK(BM_ConvertOrdinaryLines)->Unit(benchmark::kMillisecond);

void BM_ConvertOpenBraceLines(benchmark::State& state) {
    static const auto text = LinesFile(RealLines(Examples()), 20000, true);
    ConvertText(state, text);
}
BENCHMARK(BM_ConvertOpenBraceLines)->Unit(benchmark::kMillisecond);

// Shows the usual table and keeps each benchmark's time and rate for the verdicts.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved report stays plain text.
    TargetReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            Result& result = results_[run.benchmark_name()];
            result.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            result.cpuSeconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (auto rate = run.counters.find("items_per_second"); rate != run.counters.end())
                result.linesPerSecond = rate->second.value;
            if (auto memory = run.counters.find("memory"); memory != run.counters.end())
                result.memory = memory->second.value;
            if (auto growth = run.counters.find("growth"); growth != run.counters.end())
                result.growth = growth->second.value;
        }
    }

    // Prints one verdict per target that was measured; false when one is missed.
    bool PrintVerdicts() const {
        bool allMet = true;
        auto verdict = [&](bool met, const std::string& text) {
            std::printf("%-7s %s\n", met ? "MET" : "MISSED", text.c_str());
            allMet = allMet && met;
        };
        std::printf("\nTargets (one core):\n");
        for (const char* name : {"BM_HighlightRealLines", "BM_ConvertSourceCorpus"})
            if (const Result* r = Find(name))
                verdict(r->linesPerSecond >= 1e6,
                        Format("%s: %.0f lines/s (at least 1,000,000)", name, r->linesPerSecond));
        if (const Result* r = Find("BM_ConvertOneMegabyteLine"))
            verdict(r->seconds < 0.03,
                    Format("1 MB line of \"begin x := 'begin'; end \": %.3f s (under 0.03 s)", r->seconds));
        if (const Result* growth = Find("BM_DenseLineGrowth/iterations:7")) {
            // Processor time, which other work on the machine disturbs less;
            // 10% for measurement noise, as below.
            verdict(growth->growth <= 4 * 1.10,
                    Format("line dense with reserved words, 4 times as long: %.2f times the CPU time (at most 4.4)",
                           growth->growth));
        }
        const Result* dense = Find("BM_ConvertDenseLine/8");
        const Result* dense4 = Find("BM_ConvertDenseLine/32");
        if (dense && dense4) {
            const double memory = std::max(dense->memory, dense4->memory);
            verdict(memory <= 3, Format("peak memory on it: %.2f times input plus output (at most 3)", memory));
        }
        if (const Result* r = Find("BM_ConvertManyMarks"))
            verdict(r->seconds < 0.15, Format("1,000 marks on 4 MB: %.3f s (under 0.15 s)", r->seconds));
        if (const Result* r = Find("BM_Convert200kMarks/iterations:1"))
            verdict(r->seconds < 3, Format("200,000 marks on 22 MB: %.3f s (under 3 s)", r->seconds));
        const Result* ordinary = Find("BM_ConvertOrdinaryLines");
        const Result* braces = Find("BM_ConvertOpenBraceLines");
        if (ordinary && braces) {
            const double perLineBraces = 1e9 / braces->linesPerSecond;
            const double perLineOrdinary = 1e9 / ordinary->linesPerSecond;
            // 10% for measurement noise between two runs of the same work.
            verdict(perLineBraces <= perLineOrdinary * 1.10,
                    Format("unclosed { on every line of 20,000: %.0f ns/line, ordinary lines %.0f ns/line",
                           perLineBraces, perLineOrdinary));
        }
        return allMet;
    }

private:
    struct Result {
        double seconds = 0;
        double cpuSeconds = 0;
        double linesPerSecond = 0;
        double memory = 0;
        double growth = 0;
    };

    const Result* Find(const std::string& name) const {
        auto it = results_.find(name);
        return it == results_.end() ? nullptr : &it->second;
    }

    template <class... Args>
    static std::string Format(const char* format, Args... args) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, format, args...);
        return buffer;
    }

    std::map<std::string, Result> results_;
};

}  // namespace
}  // namespace veltrano::bench

int main(int argc, char** argv) {
    // Every large buffer is fresh memory, as in a process that converts a
    // file. Left to itself, glibc raises its threshold for that up to 32 MB
    // as buffers are freed, so that repeated conversions of a smaller text
    // get their buffers back warm and those of a larger one never do.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    veltrano::bench::TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.PrintVerdicts() ? 0 : 1;
}
