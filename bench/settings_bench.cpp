// Reading the configuration file's bytes into the session: a file as the program writes it, the same
// file followed by 10 MB of comment lines (a file padded by hand), the same in UTF-16 with and without
// its byte-order mark, and a file of the largest size read made of the shortest entries only (the most
// work a file can ask for; refused once it has more lines than a settings file). Run with
// /usr/bin/time -v for the peak memory of one case.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "client/client_session.h"
#include "client/configuration.h"

namespace {

std::string WrittenFile() {
  ClientSession session;
  ReadConfiguration(session, std::nullopt, "en");
  return ConfigurationFileBytes(session);
}

void ReadBytes(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    ClientSession session;
    ReadConfiguration(session, bytes, "en");
    benchmark::DoNotOptimize(session.ServerPort);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_ReadWrittenFile(benchmark::State& state) { ReadBytes(state, WrittenFile()); }
BENCHMARK(BM_ReadWrittenFile);

void BM_ReadFileWithTenMegabytesOfComments(benchmark::State& state) {
  std::string bytes = WrittenFile();
  while (bytes.size() < 10'000'000) bytes += "; a comment line written by hand to pad the file out\r\n";
  ReadBytes(state, bytes);
}
BENCHMARK(BM_ReadFileWithTenMegabytesOfComments)->Unit(benchmark::kMillisecond);

// The same padded file in UTF-16 (little-endian) with its mark (0) and without it (1): without the
// mark its bytes are first read as 8-bit text up to the first NUL in a name, then its line ends
// looked at for the byte order.
void BM_ReadUtf16FileWithTenMegabytesOfComments(benchmark::State& state) {
  std::string text = WrittenFile().substr(3);
  while (text.size() < 5'000'000) text += "; a comment line written by hand to pad the file out\r\n";
  std::string bytes = state.range(0) == 0 ? "\xFF\xFE" : "";
  for (char c : text) bytes += std::string{c, '\0'};
  ReadBytes(state, bytes);
}
BENCHMARK(BM_ReadUtf16FileWithTenMegabytesOfComments)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadLargestFileOfEntries(benchmark::State& state) {
  std::string bytes = WrittenFile();
  while (bytes.size() + 2 < static_cast<size_t>(kLargestConfigurationFile)) bytes += "=\n";
  ReadBytes(state, bytes);
}
BENCHMARK(BM_ReadLargestFileOfEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
