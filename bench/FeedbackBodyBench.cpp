// The contact form reads its two log files whole into the multipart body; compared with reading
// the same two files into a plain string.
#include "Classes/settings/VQDMultiPartPostBodyGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace feedbackbodybench {

// Creates both log files on construction and deletes their folder on destruction. The folder is
// declared first because the two file paths are initialised from it.
struct LogFiles {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "varnello-feedback-bench";
    std::filesystem::path first = folder / "ios_logs.txt";
    std::filesystem::path second = folder / "watch_logs.txt";
    LogFiles() {
        std::filesystem::create_directories(folder);
        std::string line = "2026-12-16 10:00:00.000 Varnello[42] recognition: answer in 812 ms, 3 tracks\n";
        // Grows by whole 77-byte lines until it reaches 2 MiB: 27236 lines, or 2097172 bytes, per
        // file.
        std::string text;
        while (text.size() < (2u << 20)) text += line;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(first, std::ios::binary) << text;
        std::ofstream(second, std::ios::binary) << text;
    }
    ~LogFiles() { std::filesystem::remove_all(folder); }
};

const LogFiles& logFiles() {
    // Written on first use and shared by both benchmarks, which call this before their loops to
    // keep the writing out of the timing.
    static LogFiles files;
    return files;
}

std::string plainRead(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_PlainReadOfTwoLogs(benchmark::State& state) {
    const auto& files = logFiles();
    for (auto _ : state) {
        std::string both = plainRead(files.first);
        both += plainRead(files.second);
        benchmark::DoNotOptimize(both);
    }
}
BENCHMARK(BM_PlainReadOfTwoLogs)->Unit(benchmark::kMillisecond);

void BM_FeedbackBodyWithTwoLogs(benchmark::State& state) {
    const auto& files = logFiles();
    for (auto _ : state) {
        // Made anew each iteration, so construction, adding the parts and generating the body are
        // all timed, at whichever step the files are read.
        VQDMultiPartPostBodyGenerator generator("5f0c2f1e-8a4b-4d7e-9a51-2c0e4b9d7a13");
        generator.addFieldPart("message", "It stops.", "name");
        generator.addFilePart(files.first);
        generator.addFilePart(files.second);
        benchmark::DoNotOptimize(generator.generateBody());
    }
}
BENCHMARK(BM_FeedbackBodyWithTwoLogs)->Unit(benchmark::kMillisecond);

} // namespace feedbackbodybench
