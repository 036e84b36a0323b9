// Memory while reading: buffers follow what a file holds, not what its header claims, and a
// picture too big for the memory left is refused with the reason while the current one stays.
// This executable replaces operator new so that a test can give the program a memory budget;
// with it, allocations fail with std::bad_alloc exactly as they do when memory runs out.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <new>

#include "FileTestSupport.h"
#include "support/WindowHarness.h"

namespace {

constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();
std::atomic<std::size_t> budget{Unlimited};  // bytes that may still be allocated
std::atomic<std::size_t> largest{0};         // the largest single request since the last reset

}  // namespace

// GCC sees free() called on what operator new returned; here the pair is malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (budget.load() != Unlimited) {
    std::size_t left = budget.load();
    do {
      if (size > left) throw std::bad_alloc();
    } while (!budget.compare_exchange_weak(left, left - size));
  }
  for (std::size_t seen = largest.load(); size > seen && !largest.compare_exchange_weak(seen, size);) {
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace pelluma::test {
namespace {

// While it lives, the program may allocate `bytes` more (frees give nothing back).
class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t bytes) { budget = bytes; }
  ~MemoryBudget() { budget = Unlimited; }
};

std::size_t LargestAllocationWhile(const std::function<void()>& f) {
  largest = 0;
  f();
  return largest.load();
}

Bytes Header(int count) { return {50, 0, std::uint8_t(count & 0xFF), std::uint8_t(count >> 8), 50, 0, 50, 0}; }

TEST(ReadBuffers, AreSizedByWhatTheFileHoldsNotByTheHeadersClaim) {
  const Bytes oneItem = [] {
    Bytes b = SerializePicture(NumberedPicture(1));
    return Bytes(b.begin() + 8, b.end());
  }();
  const struct {
    const char* name;
    int claim;
    int items;
  } cases[] = {{"header alone claiming 16380", 16380, 0},
               {"one item claiming 16380", 16380, 1},
               {"three items claiming 1000", 1000, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    Bytes file = Header(c.claim);
    for (int i = 0; i < c.items; ++i) file.insert(file.end(), oneItem.begin(), oneItem.end());
    PutFile("claims.qfo", file);
    const std::size_t biggest = LargestAllocationWhile([] {
      const PictureReadResult read = ReadPicture("claims.qfo");
      EXPECT_EQ(read.Fault(), PictureFault::Truncated) << read.Error();
    });
    // The file's own size plus one read step, and the record table: nothing near 134 MB.
    EXPECT_LT(biggest, file.size() + 256 * 1024);
  }
}

struct Shortage {
  const char* name;
  std::size_t budget;  // beyond the picture file's own size
  bool beyondTheFile;
};

TEST(OutOfMemory, OpeningABigPictureIsRefusedAndTheCurrentPictureStays) {
  const PictureDocument big = NumberedPicture(300);
  const std::size_t fileSize = PictureFileSize(300);
  const Shortage shortages[] = {
      {"the read buffer does not fit", 1024 * 1024, false},
      {"the records do not fit", 1024 * 1024, true},
  };
  for (const Shortage& s : shortages) {
    SCOPED_TRACE(s.name);
    ScratchFolder folder;
    ASSERT_TRUE(WritePicture(big, "big.qfo").Ok());
    test::WindowHarness h;
    h.LeftClick(100, 100);
    h.LeftClick(300, 200);
    const int records = h.Window().Session().Picture->Count();
    h.Host().QueueAnswer(MessageBoxResult::No);  // "Do you want to save?"
    h.Host().QueueChoice(std::string("big.qfo"));
    {
      MemoryBudget scarce(s.budget + (s.beyondTheFile ? fileSize : 0));
      h.Menu(CM_FILEOPEN);
    }
    EXPECT_NE(h.Log().find("message: File not opened: \"big.qfo\": There is not enough memory to open the picture."),
              std::string::npos)
        << h.Log();
    EXPECT_EQ(h.Window().Session().Picture->Count(), records);
    EXPECT_EQ(h.Window().Session().Modified, 1);
    EXPECT_EQ(h.Window().Session().Untitled, 1);
    // With memory back, the same picture opens.
    h.Host().QueueAnswer(MessageBoxResult::No);
    h.Menu(CM_FILEOPEN, "big.qfo");
    EXPECT_EQ(h.Window().Session().Picture->Count(), 300) << h.Log();
  }
}

TEST(OutOfMemory, ASaveWithoutMemoryFailsWithTheReasonAndKeepsTheOldFile) {
  ScratchFolder folder;
  ASSERT_TRUE(WritePicture(NumberedPicture(1), "kept.qfo").Ok());
  const PictureDocument big = NumberedPicture(300);
  Status written = Status::Success();
  {
    MemoryBudget scarce(1024 * 1024);
    written = WritePicture(big, "kept.qfo");
  }
  EXPECT_FALSE(written.Ok());
  EXPECT_NE(written.Error().find("not enough memory"), std::string::npos) << written.Error();
  EXPECT_EQ(FileContents("kept.qfo"), SerializePicture(NumberedPicture(1)));
  EXPECT_EQ(SortedNames(), std::vector<std::string>{"kept.qfo"});
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool AddressSpaceCanBeLimited = false;  // the sanitizers reserve terabytes of shadow
#else
constexpr bool AddressSpaceCanBeLimited = true;
#endif

// The process's address space now, from /proc/self/statm.
std::size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// In a child process: the big picture is refused for memory, the false claim as truncated.
bool ReadsRefusedUnderAnAddressSpaceLimit() {
  const rlimit limit{AddressSpaceInUse() + 12 * 1024 * 1024, RLIM_INFINITY};
  ::setrlimit(RLIMIT_AS, &limit);
  const PictureReadResult big = ReadPicture("big.qfo");
  const PictureReadResult claims = ReadPicture("claims.qfo");
  std::cerr << big.Error() << "\n" << claims.Error() << "\n";
  return !big.Ok() && big.Fault() == PictureFault::CannotRead &&
         big.Error() == "There is not enough memory to open the picture." && claims.Fault() == PictureFault::Truncated;
}

TEST(OutOfMemory, ARealAddressSpaceLimitGivesTheSameRefusal) {
  if (!AddressSpaceCanBeLimited) GTEST_SKIP() << "address space limits do not work under the address sanitizer";
  ScratchFolder folder;
  // A picture at the record limit (134 MB), written item by item: bytes or a picture of that
  // size held here would leave their freed memory for the read to reuse within the limit, as
  // the earlier tests' freed memory may be reused.
  const Bytes one = SerializePicture(NumberedPicture(1));
  {
    std::ofstream big("big.qfo", std::ios::binary);
    const Bytes header = Header(LargestPictureCapacity);
    big.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    for (int i = 0; i < LargestPictureCapacity; ++i)
      big.write(reinterpret_cast<const char*>(one.data() + 8), std::streamsize(one.size() - 8));
  }
  PutFile("claims.qfo", Header(16380));
  EXPECT_EXIT(std::_Exit(ReadsRefusedUnderAnAddressSpaceLimit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pelluma::test
