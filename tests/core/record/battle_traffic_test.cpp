/*
 * Checks how records become payloads of bytes or JSON text, and how messages and event batches
 * carry them. A static switch in SerializeObj picks the form that is written, while reading goes
 * by the kind of payload it gets. Some tests turn the switch off, so the fixture resets it after
 * each test; without that, the outcome would depend on the order of the tests.
 */
#include "core/record/battle_traffic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/record/json_format.h"
#include "core/record/serialize.h"

namespace Brask {
namespace {

class BattleTrafficTest : public testing::Test {
 protected:
  void TearDown() override { SerializeObj::Reset(); }
};

TEST_F(BattleTrafficTest, TheSwitchChoosesTheWrittenFormAndReadingTakesEither) {
  const IListString files{{"a"}};
  const Payload bytes = SerializeObj::Serialize(files);
  SerializeObj::is_Use_BinSerialize = false;
  const Payload text = SerializeObj::Serialize(files);

  EXPECT_EQ(bytes, Payload(Bytes{0x0A, 0x01, 'a'}));
  EXPECT_EQ(text, Payload(R"({"list":["a"]})"));
  EXPECT_EQ(SerializeObj::DeSerialize<IListString>(bytes).list, files.list);
  EXPECT_EQ(SerializeObj::NoIL_DeSerialize<IListString>(text).list, files.list);
  EXPECT_THAT([] { SerializeObj::DeSerialize<IListString>({}); },
              testing::ThrowsMessage<ArgumentError>("DeSerialize param Type:null error,only string or byte[]"));
}

TEST_F(BattleTrafficTest, BytesForTheExternalRuntimeTravelAsBase64) {
  InputMsg message(true, InputMsgType::JsonInput, UseInterpType::UseExMono);
  // With the first flag true and UseExMono as the runtime, unset data reads as an empty byte
  // array, not as an empty payload.
  EXPECT_EQ(message.data(), Payload(Bytes{}));

  // The 16 bits split into 111110, 111111 and 1111, which is padded to 111100. The indexes 62, 63
  // and 60 are +, / and 8, so this also fixes which Base64 alphabet is used.
  message.SetData(Bytes{0xFB, 0xFF});
  EXPECT_EQ(message._data_UseInterpType01, "+/8=");
  EXPECT_EQ(message.data(), Payload(Bytes{0xFB, 0xFF}));

  EXPECT_THROW(message.SetData("text"), ArgumentError);
  message.SetData({});
  EXPECT_EQ(message.data(), Payload(Bytes{}));

  message._data_UseInterpType01 = "?";
  EXPECT_THROW(message.data(), DataError);
}

TEST_F(BattleTrafficTest, OtherPayloadsAreKeptAsTheyAre) {
  // The conversion needs both conditions: here the flag is false, and below the runtime is a
  // different one, so text is accepted in both cases.
  InputMsg external(false, InputMsgType::JsonInput, UseInterpType::UseExMono);
  external.SetData("{}");
  EXPECT_EQ(external.data(), Payload("{}"));

  InputMsg builtIn(true, InputMsgType::JsonInput, UseInterpType::ILRunTime);
  EXPECT_EQ(builtIn.data(), Payload());
  builtIn.SetData("{}");
  EXPECT_EQ(builtIn.data(), Payload("{}"));
}

TEST_F(BattleTrafficTest, EventsInJsonKeepTheFormOfTheirPayload) {
  // One event for each form of payload: numbers in an array for bytes, a string for text, and null
  // for none.
  const std::string json = R"([{"eventType":2,"IOType":1,"DataJson":[8,255]},)"
                           R"({"eventType":2,"IOType":2,"DataJson":"{}"},{"eventType":2,"IOType":3,"DataJson":null}])";

  const auto events = JsonSerialize::Deserialize<std::vector<AVE_JsonIO>>(json);

  EXPECT_EQ(At(events, 0).DataJson, Payload(Bytes{8, 255}));
  EXPECT_EQ(JsonSerialize::Serialize(events), json);
}

template <class Shape>
void ExpectBatchSurvives(const Payload& data) {
  // The second event has no data, and that absence must survive the trip as well.
  const IAIViewEventArray sent{{{.IOType = 1001, .DataJson = data}, {.IOType = 1006}}};

  // Bytes and text look alike in the binary format, so the receiver has to name the shape that
  // fits the mode before converting to the common one.
  const auto received = SerializeObj::DeSerialize<Shape>(SerializeObj::Serialize(sent)).ToIAIViewEventArray();

  EXPECT_EQ(JsonSerialize::Serialize(received), JsonSerialize::Serialize(sent));
  EXPECT_FALSE(Shape{}.ToIAIViewEventArray());
}

TEST_F(BattleTrafficTest, ABatchIsReadBackThroughTheShapeOfItsMode) {
  ExpectBatchSurvives<IAIViewEventArray_Bytes>(Bytes{8, 1});
  SerializeObj::is_Use_BinSerialize = false;
  ExpectBatchSurvives<IAIViewEventArray_String>(R"({"a":1})");
}

}  // namespace
}  // namespace Brask
