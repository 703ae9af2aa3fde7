// The file reader: what it reads, what it refuses and why, never waiting on a pipe and never reading
// more than its limit.
#include "platform/core/file_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/path_kinds.h"

namespace {

namespace fs = std::filesystem;

// The expected reasons quote this limit as "64 bytes".
constexpr uint64_t kLimit = 64;
// These 28 bytes fit well under the limit.
constexpr char kContent[] = "[General]\nServerPort = 7100\n";

class FileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the new folder's name over the X's in place, so pattern then holds the real
    // path.
    std::string pattern = (fs::temp_directory_path() / "qv_reader_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps teardown from throwing, even when a case has left something it
    // cannot delete.
    fs::remove_all(folder_, ignored);
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::string folder_;
};

TEST_F(FileReaderTest, EveryKindOfPathIsReadOrRefusedWithItsReasonWithoutWaitingOrReadingPastTheLimit) {
  const struct {
    PathKind kind;
    FileReadState state;
    const char* reason;
    // This is the most the reader may pull from the file; a file that grows is allowed one byte
    // past the limit, which is how the reader sees the growth.
    uint64_t most_read;
  } cases[] = {
      {PathKind::kRegularFile, FileReadState::kRead, "", sizeof kContent - 1},
      {PathKind::kNamedPipe, FileReadState::kRefused, "it is not a regular file", 0},
      {PathKind::kPipeWithContent, FileReadState::kRefused, "it is not a regular file", 0},
      {PathKind::kLinkToDevZero, FileReadState::kRefused, "it is not a regular file", 0},
      {PathKind::kFolder, FileReadState::kRefused, "it is a folder", 0},
      {PathKind::kLargerThanLimit, FileReadState::kRefused, "it is larger than 64 bytes", 0},
      {PathKind::kGrowsPastLimit, FileReadState::kRefused, "it grew past 64 bytes while it was read", kLimit + 1},
      {PathKind::kNoPermission, FileReadState::kRefused, "it cannot be opened: Permission denied", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PathKindName(c.kind));
    // Both forms the loaders read into.
    for (const bool text : {true, false}) {
      // A fresh path is made each pass, because a pipe or a growing file is used up by one read.
      PathOfKind path(c.kind, Path("file"), kContent, kLimit);
      ASSERT_TRUE(path.made());
      // The outputs start non-empty so the test can see that a refusal clears them.
      std::string as_text = "left over";
      std::vector<uint8_t> as_bytes = {1, 2, 3};
      FileRead read;
      // Watch runs the read and records whether it blocked, how many bytes it read and how many
      // descriptors it left open.
      const WatchedLoad load = path.Watch([&] {
        read = text ? ReadRegularFile(Path("file"), kLimit, as_text) : ReadRegularFile(Path("file"), kLimit, as_bytes);
      });
      EXPECT_FALSE(load.waited);
      EXPECT_LE(load.bytes_read, c.most_read);
      EXPECT_EQ(load.left_open, 0u);
      EXPECT_EQ(read.state, c.state);
      EXPECT_EQ(read.reason, c.reason);
      const std::string got = text ? as_text : std::string(as_bytes.begin(), as_bytes.end());
      EXPECT_EQ(got, c.state == FileReadState::kRead ? kContent : "") << "nothing of a refused file is kept";
    }
  }
}

TEST_F(FileReaderTest, AFileUpToTheLimitIsReadWholeAndOneByteMoreIsRefusedUnread) {
  const struct {
    uint64_t size;
    bool read;
  } cases[] = {{0, true}, {1, true}, {kLimit - 1, true}, {kLimit, true}, {kLimit + 1, false}, {kLimit * 1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string bytes(c.size, 'x');
    Write("sized", bytes);
    std::string got;
    const FileRead read = ReadRegularFile(Path("sized"), kLimit, got);
    // A FileRead tests true only when its state is kRead.
    EXPECT_EQ(static_cast<bool>(read), c.read) << read.reason;
    EXPECT_EQ(got, c.read ? bytes : "");
  }
}

// The kernel's own files say they are empty and hold more: the reader goes by what it reads.
TEST_F(FileReaderTest, AFileThatHoldsMoreThanItsSizeSaysIsReadToItsEndWithinTheLimit) {
  std::string whole;
  // A limit of 1 << 20 = 1048576 bytes is far above what this file holds, so it is read to its
  // end.
  ASSERT_TRUE(ReadRegularFile("/proc/self/status", 1 << 20, whole));
  EXPECT_NE(whole.find("Name:"), std::string::npos);
  std::string cut = "left over";
  // With a 16-byte limit the reader finds more than that, even though the reported size is zero.
  const FileRead read = ReadRegularFile("/proc/self/status", 16, cut);
  EXPECT_EQ(read.state, FileReadState::kRefused);
  EXPECT_EQ(read.reason, "it grew past 16 bytes while it was read");
  EXPECT_EQ(cut, "");
}

TEST_F(FileReaderTest, OnlyAMissingNameIsMissingAndLinksAreFollowed) {
  Write("present", kContent);
  // One link points at a real file and the other at a name that was never made.
  ASSERT_EQ(symlink(Path("present").c_str(), Path("link").c_str()), 0);
  ASSERT_EQ(symlink(Path("absent").c_str(), Path("dangling").c_str()), 0);
  const struct {
    const char* name;
    FileReadState state;
  } cases[] = {
      {"absent", FileReadState::kMissing},
      {"present/below", FileReadState::kMissing},  // a file where a folder should be
      {"dangling", FileReadState::kMissing},
      {"link", FileReadState::kRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    // A missing name, a path through a file and a dangling link all give kMissing, while the good
    // link is followed and read.
    EXPECT_EQ(ReadRegularFile(Path(c.name), kLimit, bytes).state, c.state);
    EXPECT_EQ(bytes, c.state == FileReadState::kRead ? kContent : "");
  }
}

// A read the system fails keeps nothing of what came before it; one a signal cuts short is made again.
TEST_F(FileReaderTest, AFailedReadKeepsNothingAndAnInterruptedOneIsRepeated) {
  // These are static so the lambda captures nothing and can convert to the plain function pointer
  // the read hook takes.
  static int calls;
  static int failure;
  // Only the second call fails, after one byte has already been read into the result.
  const auto second_read_fails = [](int descriptor, void* buffer, size_t size) -> ssize_t {
    if (++calls == 2) {
      errno = failure;
      return -1;
    }
    // One byte a call, so that the failure comes in the middle of the file.
    return DefaultFileReaderCalls().read(descriptor, buffer, size > 0 ? 1 : 0);
  };
  Write("file", kContent);
  const struct {
    int error;
    FileReadState state;
    const char* reason;
  } cases[] = {
      {EIO, FileReadState::kRefused, "it cannot be read: Input/output error"},
      {EINTR, FileReadState::kRead, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The counter is reset each case so the failure again falls on the second call.
    calls = 0;
    failure = c.error;
    FileReaderCalls fake = DefaultFileReaderCalls();
    fake.read = second_read_fails;
    // The fake hooks stay installed until the end of this iteration.
    ScopedFileReaderCalls installed(fake);
    std::string bytes;
    const FileRead read = ReadRegularFile(Path("file"), kLimit, bytes);
    EXPECT_EQ(read.state, c.state);
    EXPECT_EQ(read.reason, c.reason);
    EXPECT_EQ(bytes, c.state == FileReadState::kRead ? kContent : "");
    // The descriptor must be closed after a failure as well as after a successful read.
    EXPECT_EQ(DescriptorsOpenOn(Path("file")), 0u);
  }
}

}  // namespace
