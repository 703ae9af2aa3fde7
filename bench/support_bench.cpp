// Speed of the support library's hot paths: one frame's task pass with a match's worth of pending
// steps, framed receive over a socketpair, a typical server message read field by field, and loading
// and using a language file.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/core/tcp.h"
#include "support/localisation.h"
#include "support/network_message.h"
#include "support/tasks.h"
#include "support/xml_document.h"

namespace {

void Nothing(int64_t) {}

// A frame's RunDueTasks while a card-game animation chain waits (none of its steps due yet).
void BM_RunDueTasksWithPendingChain(benchmark::State& state) {
  for (int64_t i = 0; i < state.range(0); ++i) CreateTask(-1, Nothing, kTimerTask, 400, kAfterLastTask);
  for (auto _ : state) RunDueTasks();
  FreeTask(-1);
}
BENCHMARK(BM_RunDueTasksWithPendingChain)->Arg(10)->Arg(50);

// Creating, running and freeing a step, the way every deferred step lives.
void SelfFreeing(int64_t self) { FreeTask(self); }
void BM_StepLifecycle(benchmark::State& state) {
  for (auto _ : state) {
    int64_t task = CreateTask(-1, SelfFreeing, kTimerTask, 0, kAfterNoTask);
    PostTaskInteger(task, 1);
    RunDueTasks();
  }
}
BENCHMARK(BM_StepLifecycle);

std::vector<uint8_t> Frame(size_t payload_size) {
  std::vector<uint8_t> frame(12 + payload_size, 7);
  auto length = static_cast<uint32_t>(frame.size());
  for (int i = 0; i < 4; ++i) frame[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
  for (int i = 4; i < 12; ++i) frame[static_cast<size_t>(i)] = 0;
  return frame;
}

// Receiving frames of a given payload size (written by the peer, then taken one per call).
void BM_ReceiveFrames(benchmark::State& state) {
  int ends[2];
  socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
  int64_t connection = TcpAdopt(ends[0]);
  std::vector<uint8_t> frame = Frame(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // A frame larger than the socket's buffer goes in while the receiver takes it out.
    size_t written = 0;
    int64_t m = 0;
    while (m == 0) {
      if (written < frame.size()) {
        ssize_t count = send(ends[1], frame.data() + written, frame.size() - written, MSG_DONTWAIT);
        if (count > 0) written += static_cast<size_t>(count);
      }
      m = MessageReceive(connection, 0);
    }
    MessageFree(m);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
  TcpClose(connection);
  close(ends[1]);
}
BENCHMARK(BM_ReceiveFrames)->Arg(40)->Arg(4000)->Arg(400000);

// Building and reading a lobby-sized message: a list of 50 players (id, name, won, lost).
void BM_BuildAndReadPlayerList(benchmark::State& state) {
  for (auto _ : state) {
    int64_t m = MessageNew(-1, -1);
    MessageWriteByte(m, 7);
    for (int i = 0; i < 50; ++i) {
      MessageWriteLong(m, i);
      MessageWriteString(m, u"Spieler Nummer Zwölf", kTextUtf8);
      MessageWriteLong(m, 100 + i);
      MessageWriteLong(m, 50 + i);
    }
    MessageFinish(m);
    MessageReadByte(m);
    int64_t sum = 0;
    while (MessageSeek(m, kSeekQuery, 0) < MessagePayloadSize(m)) {
      sum += MessageReadLong(m);
      benchmark::DoNotOptimize(MessageReadString(m, kTextUtf8));
      sum += MessageReadLong(m) + MessageReadLong(m);
    }
    benchmark::DoNotOptimize(sum);
    MessageFree(m);
  }
}
BENCHMARK(BM_BuildAndReadPlayerList);

std::u16string LanguageText(int entries) {
  std::u16string text = u"<Language Name=\"Deutsch\">";
  for (int i = 0; i < entries; ++i) {
    std::u16string n;
    for (int v = i; v > 0 || n.empty(); v /= 10) n.insert(n.begin(), static_cast<char16_t>(u'0' + v % 10));
    text += u"<Translate Name=\"key number " + n + u"\" Parameters=\"a, b\">Übersetzung a für b, Nummer " + n +
            u"</Translate>\n";
  }
  return text + u"</Language>";
}

// Loading a language file of 500 entries into the tree (the translation map is built from it).
void BM_LoadLanguageSizedDocument(benchmark::State& state) {
  std::u16string text = LanguageText(500);
  for (auto _ : state) {
    XmlDocument doc;
    benchmark::DoNotOptimize(LoadXmlDocument(doc, text, kXmlFromText));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_LoadLanguageSizedDocument);

void BM_TranslateWithTwoArguments(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TranslateText(u"untranslated key", u"12", u"Anna", u""));
}
BENCHMARK(BM_TranslateWithTwoArguments);

}  // namespace

BENCHMARK_MAIN();
