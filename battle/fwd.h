// Forward declarations of the battle's state, and the aliases built on them. A service header includes this and
// little else. docs/battle-rules.md says how each kind of object is passed and held.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/checked.h"

namespace Brask {

// Owned by the battle or by one of its creatures, until the battle is destroyed.
struct BattleObj;
struct BattleRunnerState;
struct BattleHero;
struct BattleHeroAIData;
struct BattleSpell;
struct BattleSpellCastingInst;
class HeroProp;

// Counted.
struct ISpellObj;
struct BattleBuff;
struct SpellCastParam;
struct SpellTransParam;
struct EffectTrigger;
struct EffectTarget;
struct EffectArgs;
struct BattleBulletObj;
struct BulletBezierCurve;
struct BulletCreateParam;
struct ChargeInfo;
struct JumpInfo;
struct MoveToPosParam;
struct VehicleData;
class FlyAction;
class ForceMoveAction;
struct AbsorbDmgInfo;
struct BattleSideFunction;
struct BattleSign;
struct BuffLinkData;
struct CondInfo;
struct ConditionImmuneDmgNode;
struct CutSpellParam;
struct DamageCalcParam;
struct DamageInfluenceNode;
struct DmgImmuneEx;
struct DmgSpellCastDealInfo;
struct EffectImmuneEx;
struct HeroPropChgData;
struct ImmuneDeadlyHit;
struct LeaveBattleData;
struct MoribundInfo;
struct OneHurtMaxDmg;
struct OneSeqSpellHurtInfo;
struct PandaHealChain;
struct RevivingInfo;
struct SoulChainData;
struct SpellCastSequence;

struct IConsumeDesc;
class IEffect;
class IBuffEffect;
class ScriptMainlandBase;

// Records.
struct BattleInfoAll;
struct HeroInfo;
struct HurtDataOne;
struct OneFightInfo;

// Table rows.
struct NewSpellEffectDesc;
struct SpellBuffDesc;
struct SpellDesc;
class SpellEffectGroup;

// The map world.
class AIMapActor;
class GameApp;

enum class BuffEffectEvent : int32_t;
enum class BuffRemoveEvent : int32_t;
enum class BuffType : int32_t;
enum class BuffType2 : int32_t;
enum class BattleResultType : int32_t;
enum class ChgEnergyReason : int32_t;
enum class CSPropIDType : int32_t;
enum class DamageCalSrcProp : int32_t;
enum class DamageInfluenceType : int32_t;
enum class EffectType : int32_t;
enum class HeroActionType : int32_t;
enum class HeroDieReason : int32_t;
enum class HeroStateID : int32_t;
enum class SideFunctionType : int32_t;
enum class SpellBulletType : int32_t;
enum class SpellDamageType : int32_t;
enum class SpellInterruptEvent : int32_t;
enum class TargetFliterType : int32_t;

using HeroList = std::vector<Ptr<BattleHero>>;
using SpellList = std::vector<Ptr<BattleSpell>>;
using BuffList = std::vector<Shared<BattleBuff>>;
using EffectTargetList = std::vector<Shared<EffectTarget>>;

}  // namespace Brask
