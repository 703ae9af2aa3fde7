// Flattening: nodes in pre-order in one block, argument addresses behind each call.
#include "script/flatten.h"

#include <gtest/gtest.h>

#include "script/evaluate.h"
#include "tests/script/script_test_support.h"

namespace {

class Flatten : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestVocabulary(); }
  void TearDown() override { ResetScriptLanguage(); }
};

TEST_F(Flatten, PreOrderLayout) {
  Script* script = CompileScript(-1, u"1 + 2 * 3", 0);
  ASSERT_NE(script, nullptr);
  // Plus at 0 with two argument addresses (32 + 16 bytes), then 1 at 48, Times at 80 with its own.
  EXPECT_EQ(A(NodeOffsetDump(script->root)), "0: 48 80\n80: 128 160\n");
  EXPECT_EQ(reinterpret_cast<const std::byte*>(script->root), script->buffer.get());
  EXPECT_EQ(script->root->kind, NodeKind::Call);
  EXPECT_EQ(Argument(script->root, 0)->kind, NodeKind::IntegerConstant);
}

TEST_F(Flatten, ResultConversionWrapsTheRoot) {
  Script* script = CompileScript(-1, u"'a' + 'b'", kCompileResultInteger);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->root->type, ValueType::Integer);
  EXPECT_EQ(ArgumentCount(script->root), 1);
  EXPECT_EQ(Argument(script->root, 0)->type, ValueType::String);
  Script* same = CompileScript(-1, u"1 + 2", kCompileResultInteger);
  EXPECT_EQ(A(NodeOffsetDump(same->root)), "0: 48 80\n");
}

TEST_F(Flatten, StringConstantsOwnTheirTexts) {
  std::u16string long_text(1000, u'x');
  Script* script = CompileScript(-1, u"List('" + long_text + u"', 'short', '')", 0);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(RunScript(script, nullptr, false, 0), long_text + u"|short|");
  EXPECT_EQ(Argument(script->root, 1)->kind, NodeKind::StringConstant);
  EXPECT_EQ(*Argument(script->root, 1)->value.text, u"short");
  FreeScript(script->id);  // the sanitizer build checks that the texts are released
}

}  // namespace
