/*
 * Runs a table of query strings through QueryFlags and compares the whole list of flags for each,
 * so their order counts too.
 */
#include "engine/platform/query_flags.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* query;
  std::vector<std::string> flags;
};

// Only the first = splits a pair, empty pairs vanish, and an escape that is not two hex digits
// stays as typed.
const Case Cases[] = {
    {"", {}},
    {"?", {}},
    {"?autoplay&levels=0&seed=1", {"--autoplay", "--levels", "0", "--seed", "1"}},
    {"autoplay", {"--autoplay"}},
    {"?levels=0-3&&seed=7&", {"--levels", "0-3", "--seed", "7"}},
    {"?report=a%20b+c", {"--report", "a b c"}},
    {"?size=400x800&data-dir=%2Fdata", {"--size", "400x800", "--data-dir", "/data"}},
    {"?name=", {"--name", ""}},
    {"?a=b=c", {"--a", "b=c"}},
    {"?odd=%zz%4", {"--odd", "%zz%4"}},
    {"?%41=%e2%82%ac", {"--A", "\xe2\x82\xac"}},
};

TEST(QueryFlags, ReadsAQueryStringAsTheFlagsItNames) {
  for (const Case& c : Cases) EXPECT_EQ(engine::QueryFlags(c.query), c.flags) << '"' << c.query << '"';
}

}  // namespace
