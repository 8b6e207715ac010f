// Runs on the program heap with our operator new, under an address-space limit: running
// out of memory must throw std::bad_alloc (or give nullptr to the nothrow form) and leave
// the heap usable, never end the process. Exit code 0 when all holds.
#include <mimalloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <vector>

namespace
{
int failures = 0;
// Kept where the compiler cannot see it, so that no allocation is left out.
char* volatile sink = nullptr;

void Check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok)
        ++failures;
}

bool ThrowsBadAlloc(void (*f)())
{
    try
    {
        f();
    }
    catch (const std::bad_alloc&)
    {
        return true;
    }
    return false;
}
} // namespace

int main()
{
    {
        auto probe = std::make_unique<int>(1);
        Check(mi_is_in_heap_region(probe.get()), "operator new allocates on the program heap");
    }
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t{1} << 30;
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
    {
        std::perror("setrlimit");
        return 2;
    }
    Check(ThrowsBadAlloc([] { sink = new char[size_t{4} << 30]; }), "one block beyond the limit throws");
    Check(ThrowsBadAlloc(
              [] { sink = static_cast<char*>(::operator new (size_t{4} << 30, std::align_val_t{64})); }),
          "an aligned block beyond the limit throws");
    sink = new (std::nothrow) char[size_t{4} << 30];
    Check(sink == nullptr, "the nothrow form gives nullptr");
    Check(ThrowsBadAlloc(
              []
              {
                  // Growth in small steps, as a drawing of doubling blocks grows.
                  std::vector<std::unique_ptr<char[]>> blocks;
                  for (;;)
                  {
                      blocks.emplace_back(new char[1 << 20]);
                      std::memset(blocks.back().get(), 1, 1 << 20);
                  }
              }),
          "growth up to the limit throws");
    Check(ThrowsBadAlloc(
              []
              {
                  std::vector<double> values;
                  for (;;)
                      values.push_back(1.0);
              }),
          "a vector growing up to the limit throws");
    std::vector<int> after(1 << 20, 7);
    Check(after.back() == 7, "the heap is usable after running out");
    return failures == 0 ? 0 : 1;
}
