#include <gtest/gtest.h>

#include "tests/resources/readers.h"
#include "tools/gen/outputs.h"

// The committed files are the generators' output, byte for byte.
TEST(Generators, ReproduceEveryCommittedFile) {
  ASSERT_FALSE(Gen::Outputs().empty());
  for (const Gen::TOutput& o : Gen::Outputs()) {
    const ResTest::TBytes committed = ResTest::ReadResource(o.File);
    const Gen::TByteVector made = o.Make();
    EXPECT_EQ(made.size(), committed.size()) << o.File;
    EXPECT_TRUE(made == committed) << o.File << " differs: run the resources_generate target";
  }
}
