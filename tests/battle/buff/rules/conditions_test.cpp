/*
 * Checks which events a buff's condition accepts. The fixture prepares six sources, four spells
 * and two buffs, each wrapped in a trigger, and one listener whose event slot is rewritten before
 * each check. The condition is asked directly, without raising an event, so no effect runs between
 * checks. Most tests are tables that give, for a pair of parameters, the names of the accepted
 * sources; the last one sends real hit point losses through a listening buff.
 */
#include "battle/buff/rules/buff_conditions.h"
#include "battle/buff/rules/immunity.h"
#include "config/battle/spell_buff_group_desc.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

// Each test lists, for a slot, which of the fixture's sources it accepts.
class BuffConditionTest : public BuffTest {
 protected:
  // The accepted names are separated by spaces and stand in the order in which the constructor
  // adds the sources. An empty string means that none is accepted.
  struct Case {
    int32_t param1, param2;
    std::string accepted;
  };

  // The sources differ in category, tag, range and type, so that a condition which looks at the
  // wrong property accepts a wrong name. Jab and dash, for example, are both single melee damage
  // and differ in category and displacement.
  BuffConditionTest() {
    constexpr int32_t kSingle = ToInt(SpellTag::SingleDamage), kSwarm = ToInt(SpellTag::SwarmDamage);
    constexpr int32_t kMelee = ToInt(SpellRangeType::Melee), kRemote = ToInt(SpellRangeType::Remote);
    constexpr int32_t kNormal = ToInt(SpellCategoryParam::Normal), kAuto = ToInt(SpellCategoryParam::Auto);
    constexpr int32_t kManual = ToInt(SpellCategoryParam::Manual), kDamage = ToInt(SpellType::Damage);
    AddSource("jab",
              {.id = 101, .categoryParam = kNormal, .spellType = kDamage, .tag = kSingle, .spellRangeType = kMelee});
    AddSource("volley",
              {.id = 102, .categoryParam = kAuto, .spellType = kDamage, .tag = kSwarm, .spellRangeType = kRemote});
    AddSource("dash", {.id = 103,
                       .categoryParam = kManual,
                       .spellType = kDamage,
                       .tag = kSingle,
                       .isDisplacement = 1,
                       .displacementType = 1,
                       .isDown = 1,
                       .spellRangeType = kMelee});
    AddSource("mend", {.id = 104, .categoryParam = kManual, .spellType = ToInt(SpellType::RangeHeal)});
    // Burn shares its tag and range with volley but comes from a buff. This tells conditions on
    // spells apart from conditions on the tag alone: hurt kind 4 takes only volley, while kind 15
    // with 2 takes both.
    AddSource("burn", *scene.Buff(attacker, {.id = 105,
                                             .categoryParam = kNormal,
                                             .buffType2 = {ToInt(BuffType2::Dot)},
                                             .tag = kSwarm,
                                             .spellRangeType = kRemote}));
    AddSource(
        "thorn",
        *scene.Buff(attacker,
                    {.id = 740011303, .categoryParam = kManual, .specialEffectTag = 1, .spellRangeType = kRemote}));
  }

  // Rewrites the listener's slot and asks the condition itself. The same event is put in the slot
  // and raised, so the result depends on the parameters, the raised value and the trigger. `runs`
  // is handed in as well, and a condition may change it.
  bool Matches(Event event, int32_t param1, int32_t param2, int64_t raised = 0, Ptr<EffectTrigger> trigger = nullptr) {
    listener->totalActiveEvent = event;
    listener->totalActiveParam1 = param1;
    listener->totalActiveParam2 = param2;
    return SpellBuffSvc::CheckBuffActiveEvent(scene.battle(), *listener, SpellBuffSvc::TotalEventSlot, event, raised,
                                              trigger, runs);
  }

  void ExpectAccepted(Event event, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string accepted;
      for (const auto& [name, trigger] : sources) {
        // A space goes before each name but the first, so the text can be compared with the table
        // as it stands.
        if (Matches(event, c.param1, c.param2, 0, trigger.get())) accepted += (accepted.empty() ? "" : " ") + name;
      }
      // The event and both parameters are printed on failure, since many cases share this one
      // line.
      EXPECT_EQ(accepted, c.accepted) << ToString(event) << " " << c.param1 << ", " << c.param2;
    }
  }

  // These members are initialized in this order before the constructor's body runs, and the body
  // needs the attacker and the owner for its triggers.
  BattleHero& attacker = scene.Hero();
  BattleHero& owner = scene.Monster();
  Shared<BattleBuff> listener = scene.Buff(owner, {});
  std::vector<std::pair<std::string, Shared<EffectTrigger>>> sources;
  // Starts at 1 and is not reset between checks, so a test that changes it has to read it in the
  // right order.
  int32_t runs = 1;

 private:
  void AddSource(const std::string& name, SpellDesc row) {
    row.testEffectAreaType = 1;  // A manual spell must have one.
    AddSource(name, scene.Spell(attacker, row));
  }
  // Spells and buffs both end up here, because a trigger takes either as its source object. The id
  // and level are also copied into the extra parameters, as some events read them from there.
  void AddSource(const std::string& name, const ISpellObj& source) {
    const auto trigger = MakeShared<EffectTrigger>();
    trigger->triggerCaster = &attacker;
    trigger->triggerTarget = &owner;
    trigger->SetTriggerSpellObj(source);
    trigger->triggerSpecialEffectTag = source.specialEffectTag;
    trigger->extraParam1 = source.DescId;
    trigger->extraParam2 = source.Level;
    // The same for all sources, so that counting conditions depend on their parameters and on the
    // kind of source. The value 3 and the 4 layers differ so that a mix-up shows.
    trigger->eventValue = 3;
    trigger->buffLayer = 4;
    sources.emplace_back(name, trigger);
  }
};

TEST_F(BuffConditionTest, HurtKinds) {
  // The first number picks the kind of condition and the second refines it. Kind 1 takes the four
  // spells, or with 105 just the source of that id, and kind 2 takes the two buffs. Kind 12 takes
  // the manual spells, and with 1 only the one that does damage. A first number that equals an id,
  // such as 102, takes that source alone.
  ExpectAccepted(Event::EnemyHurtSelf, {
                                           {1, 0, "jab volley dash mend"},
                                           {1, 105, "burn"},
                                           {2, 0, "burn thorn"},
                                           {3, 0, "jab dash"},
                                           {4, 0, "volley"},
                                           {6, 0, ""},
                                           {7, 0, "volley dash mend"},
                                           {8, 1, "jab volley dash mend thorn"},
                                           {9, 0, "jab"},
                                           {10, 0, "jab dash mend"},
                                           {12, 0, "dash mend"},
                                           {12, 1, "dash"},
                                           {13, 0, "volley dash mend thorn"},
                                           {14, 2, "jab volley dash mend thorn"},
                                           {15, 2, "volley burn"},
                                           {15, 3, "volley"},
                                           {15, 4, ""},
                                           {16, 1, "thorn"},
                                           {17, 1, "dash"},
                                           {17, 2, "volley burn thorn"},
                                           {18, 103, "volley mend burn"},
                                           {20, 1, "jab thorn"},
                                           {21, 0, "volley dash mend thorn"},
                                           {22, 0, "dash"},
                                           {23, 0, "volley thorn"},
                                           {24, 0, "dash mend thorn"},
                                           {25, 0, "dash mend thorn"},
                                           {26, 1, ""},
                                           {102, 0, "volley"},
                                       });

  // With this damage type on all sources, kind 8 accepts with 0 what it accepted with 1 before,
  // while kinds 13 and 23 accept nothing any more.
  for (const auto& source : sources) source.second->eventType = ToInt(SpellDamageType::ExtraMagic);
  ExpectAccepted(Event::EnemyHurtSelf, {{8, 0, "jab volley dash mend thorn"}, {11, 0, ""}, {13, 0, ""}, {23, 0, ""}});

  // Without a trigger there is no source to judge, so the answer is no and an error is logged.
  EXPECT_FALSE(Matches(Event::EnemyHurtSelf, 1, 0));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("SpellBuffSvc.CheckHurtEvent no trigger")));
  // A listener with this tag no longer answers to kind 1, but kind 0 still accepts all six
  // sources.
  listener->buffType2[0] = BuffType2::HurtTriggerHurt;
  ExpectAccepted(Event::EnemyHurtSelf, {{1, 0, ""}, {0, 0, "jab volley dash mend burn thorn"}});
}

TEST_F(BuffConditionTest, CastKinds) {
  ExpectAccepted(Event::CastSpell, {{1, 0, "volley dash mend"},
                                    {2, 0, "volley"},
                                    {3, 0, "dash mend"},
                                    {4, 0, "jab volley dash"},
                                    {5, 0, "jab"},
                                    {6, 2, "volley"},
                                    {7, 0, "dash"},
                                    {8, 0, "jab"},
                                    {20, 1, "jab"},
                                    {105, 0, "burn"}});
  // The same number can mean something else for another event: 7 took only dash for a cast, but
  // takes volley and dash here.
  ExpectAccepted(Event::PrepareCastSpell, {{6, 1, "jab dash"},
                                           {7, 0, "volley dash"},
                                           {8, 0, "mend"},
                                           {9, 0, "jab volley"},
                                           {21, 0, "dash"},
                                           {22, 0, "dash"},
                                           {104, 0, "mend"}});

  // Only the four spells stay. Burn and thorn were added last, so cutting the list drops exactly
  // those two.
  sources.resize(4);
  AddRow(SpellBuffGroupDesc{.groupId = 1, .num = 1, .spellId = {101, 102, 104}});
  ExpectAccepted(Event::BeforeCastSpell, {{-1, 0, ""},
                                          {-1, 12, "mend"},
                                          {3, 0, "dash mend"},
                                          {3, 1, "dash"},
                                          {6, 0, ""},
                                          {7, 1, "jab dash"},
                                          {7, 2, ""},
                                          {9, 0, "volley dash"},
                                          {10, 1, "jab volley"},
                                          {12, 0, "dash"},
                                          {13, 2, "volley"},
                                          {13, 1, "dash"},
                                          {14, 0, ""}});
}

TEST_F(BuffConditionTest, KillsHealsAndCounts) {
  // The second parameter changes the meaning of the id 102: with 0 it takes volley itself, with 1
  // four others but not jab, and with 2 none.
  ExpectAccepted(Event::Kill, {{102, 0, "volley"}, {102, 1, "dash mend burn thorn"}, {102, 2, ""}});
  ExpectAccepted(Event::SelfHealFriend, {{1, 0, "mend"}, {2, 0, ""}});
  ExpectAccepted(Event::OneHurtAboveHpRate, {{4, 0, ""}, {3, 0, "jab volley dash mend burn thorn"}});

  sources.resize(4);
  ExpectAccepted(
      Event::HurtManyTarget,
      {{2, 0, ""}, {3, 1, "dash mend"}, {2, 2, "jab volley dash mend"}, {2, 3, ""}, {3, 3, "jab"}, {2, 4, "jab"}});
  // With 1 as second parameter the first has to be 3, the event value that the sources carry, and
  // 2 is refused. With 2 as second parameter a first of 2 is enough, so that form asks for at
  // least the number.
  ExpectAccepted(Event::HurtSameTargetManyTimes, {{3, 1, "jab dash"},
                                                  {2, 1, ""},
                                                  {2, 2, "jab dash"},
                                                  {3, 3, "dash"},
                                                  {3, 4, "mend"},
                                                  {2, 4, "dash mend"},
                                                  {2, 5, "dash mend"},
                                                  {2, 6, ""},
                                                  {3, 6, "dash"},
                                                  {2, 7, "dash"},
                                                  {3, 8, ""}});
}

TEST_F(BuffConditionTest, AnAddedBuffByIdRunsOncePerLayer) {
  // Kind 3 leaves the number of runs at 1. Kind 4 names the added buff by its id and sets it to
  // the 4 layers in the trigger.
  ExpectAccepted(Event::AddBuff, {{3, 2, "burn"}, {3, 0, ""}, {2, 0, ""}});
  EXPECT_EQ(runs, 1);
  ExpectAccepted(Event::AddBuff, {{4, 105, "burn"}});
  EXPECT_EQ(runs, 4);
}

TEST_F(BuffConditionTest, ConditionsOnTheOwnerAndTheEventsParameter) {
  // The owner is unhurt and so stands at 1000 thousandths. A bound of 1000 holds for kind 1, and
  // one of 999 fails for kind 3.
  EXPECT_TRUE(Matches(Event::HpChg, 1, 1000));
  EXPECT_FALSE(Matches(Event::HpChg, 3, 999));
  EXPECT_TRUE(Matches(Event::AddControlState, 1000, 2, 2));
  EXPECT_FALSE(Matches(Event::BeAddControlState, 1000, 2, 2));
  EXPECT_TRUE(Matches(Event::FriendDie, 1, 0, Sample::Hero));
  EXPECT_FALSE(Matches(Event::FriendDie, 1, Sample::Monster, Sample::Hero));
  EXPECT_FALSE(Matches(Event::FriendDie, 2, 0, Sample::Monster));

  // The current action and the move of this skill are set to different types, so that the begin
  // and end conditions show which one they go by.
  owner.aiData._action = HeroActionType::Fly;
  owner.aiData._thisSkillMoveType = HeroActionType::Flash;
  EXPECT_TRUE(Matches(Event::SkillMoveBegin, 1, 1));
  EXPECT_FALSE(Matches(Event::SkillMoveBegin, 1, 0));
  EXPECT_FALSE(Matches(Event::SkillMoveEnd, 1, 0));
  EXPECT_TRUE(Matches(Event::SkillMoveEnd, 2, 0));

  // For a shield the parameters 0, 0 are refused, and the first has to be 1.
  listener->buffType = BuffType::Shield;
  EXPECT_FALSE(Matches(Event::TrueStrike, 0, 0));
  EXPECT_TRUE(Matches(Event::TrueStrike, 1, 0));

  // The raised value 105 names the protection. The condition holds while it is fresh and fails
  // once its count is 1.
  const auto protection = ImmuneDeadlyHitSvr::NewImmuneDeadlyHit(owner, 105);
  EXPECT_TRUE(Matches(Event::DeadlyHit, 1, ToInt(BuffType2::Dot), 105));
  protection->count = 1;
  EXPECT_FALSE(Matches(Event::DeadlyHit, 1, ToInt(BuffType2::Dot), 105));
}

TEST_F(BuffConditionTest, LostHpRunsAtEachStepUpToItsLimit) {
  // This loss comes before the listener and must not count, or the buff would run at the first
  // 100.
  SpellBuffEvent::OnLostHp(scene.battle(), owner, 500);
  const auto buff = Listen(owner, Event::LostHp, 3, 200);

  std::vector<int32_t> counts;
  // The step is 200, so the runs come at 200, 400 and 600 lost. At 800 a fourth would be due, but
  // the limit is 3.
  for (int i = 0; i < 8; ++i) {
    SpellBuffEvent::OnLostHp(scene.battle(), owner, 100);
    counts.push_back(buff->execCount);
  }
  EXPECT_THAT(counts, ElementsAre(0, 1, 1, 2, 2, 3, 3, 3));
}

}  // namespace
}  // namespace Brask
