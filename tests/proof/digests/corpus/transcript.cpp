/*
 * Plays a battle once and turns what it puts out into a hash or into lines of text. Observe sets
 * the record form, plays the battle and hands each event, and last the closing statistics, to an
 * observer. Digest and Transcript differ in the form they ask for and in what their observer does
 * with a payload. CPU time is zeroed on the way, so that it cannot make two runs differ.
 */
#include "tests/proof/digests/corpus/transcript.h"

#include <fmt/format.h>

#include "battle/host/battle_obj_ext.h"

namespace Brask::Corpus {
namespace {

// The 64-bit FNV-1a hash.
class Hash {
 public:
  // Takes the low byte first whatever the host's byte order: 0x102 goes in as 2, 1, 0, 0.
  void AddNumber(uint32_t number) {
    for (int32_t shift = 0; shift < 32; shift += 8) AddByte(static_cast<uint8_t>(number >> shift));
  }
  // The size goes in first, so that empty bytes still change the hash and differ from a null
  // payload, for which Digest adds nothing.
  void AddBytes(const Bytes& bytes) {
    AddNumber(static_cast<uint32_t>(bytes.size()));
    for (const uint8_t byte : bytes) AddByte(byte);
  }
  uint64_t value() const { return value_; }

 private:
  static constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325;
  static constexpr uint64_t kPrime = 0x100000001B3;

  void AddByte(uint8_t byte) { value_ = (value_ ^ byte) * kPrime; }

  uint64_t value_ = kOffsetBasis;
};

enum class Form { Wire, Json };

// Sets the form of records while it lives.
class FormSwitch {
 public:
  explicit FormSwitch(Form form) : before_(SerializeObj::is_Use_BinSerialize.exchange(form == Form::Wire)) {}
  ~FormSwitch() { SerializeObj::is_Use_BinSerialize = before_; }
  FormSwitch(const FormSwitch&) = delete;
  FormSwitch& operator=(const FormSwitch&) = delete;

 private:
  bool before_;
};

// The record is written again in the form that Observe has set, so it matches the other payloads.
Payload EndWithoutCpuTime(const Payload& payload) {
  auto end = SerializeObj::DeSerialize<BattleEndOutput>(payload);
  end.battleStats.TotalCpuTime = 0;
  return SerializeObj::Serialize(end);
}

using Observer = std::function<void(int32_t frame, BattleIOType code, const Payload& payload)>;

void Observe(BattleDriver& driver, const Battle& battle, Form form, const Observer& observer) {
  // Must be set before the play and live past the closing Serialize, or the statistics would come
  // in the other form.
  const FormSwitch formSwitch(form);
  const auto report = [&](BattleIOType code, const Payload& payload) {
    observer(BattleObjExt::GetLogicFrame(driver.battle()), code, payload);
  };

  PlayOptions options = battle.Options();
  options.onEvent = [&](const AVE_JsonIO& event) {
    const BattleIOType code{event.IOType};
    if (code == BattleIOType::BattleEnd) return report(code, EndWithoutCpuTime(event.DataJson));
    report(code, event.DataJson);
  };
  BattleStatistics stats = driver.Play(battle.Record(), options).stats;
  stats.TotalCpuTime = 0;
  report(BattleIOType::None, SerializeObj::Serialize(stats));
}

}  // namespace

std::string Digest(BattleDriver& driver, const Battle& battle) {
  Hash hash;
  Observe(driver, battle, Form::Wire, [&](int32_t frame, BattleIOType code, const Payload& payload) {
    hash.AddNumber(static_cast<uint32_t>(frame));
    hash.AddNumber(static_cast<uint32_t>(code));
    if (!std::holds_alternative<std::monostate>(payload)) hash.AddBytes(std::get<Bytes>(payload));
  });
  return fmt::format("{:016x}", hash.value());
}

std::vector<std::string> Transcript(BattleDriver& driver, const Battle& battle) {
  std::vector<std::string> lines;
  Observe(driver, battle, Form::Json, [&](int32_t frame, BattleIOType code, const Payload& payload) {
    // None is the code that Observe gives to the closing statistics.
    const std::string name = code == BattleIOType::None ? "Statistics" : ToString(code);
    const auto* json = std::get_if<std::string>(&payload);
    lines.push_back(fmt::format("{} {} {}", frame, name, json ? *json : "null"));
  });
  return lines;
}

}  // namespace Brask::Corpus
