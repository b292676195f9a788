// The console's print-out of a creature's properties.
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/io/console/gm_commands.h"
#include "core/base/format.h"

namespace Brask::ILGmCmdSvc {
namespace {

// One piece of the trace line: the property to read and the pattern it is printed with. The text
// is only a view, so it must point at storage that outlives the table, as the string literals
// below do.
struct Segment {
  CSPropIDType prop;
  std::string_view text;
};

// Row order is print order, and a new row here is enough to print another property, since
// DescribeProps walks the whole table. A text needs its own leading bar, as nothing else separates
// the segments, and a {0} where the value goes. With Atk at 1200, the Atk row yields "|攻击力:1200".
constexpr Segment kSegments[] = {
    {CSPropIDType::Hp, "|血量:{0}"},
    {CSPropIDType::HpMax, "|当前血量上限:{0}"},
    {CSPropIDType::InitHpMax, "|初始血量上限:{0}"},
    {CSPropIDType::ExtraHpMax, "|额外血量上限:{0}"},
    {CSPropIDType::LoseHpMax, "|当前扣减血量上限:{0}"},
    {CSPropIDType::Speed, "|移动速度:{0}"},
    {CSPropIDType::Atk, "|攻击力:{0}"},
    {CSPropIDType::Def, "|防御力:{0}"},
    {CSPropIDType::CriRate, "|暴击率:{0}"},
    {CSPropIDType::CriPower, "|暴击伤害:{0}"},
    {CSPropIDType::CriPowerRes, "|暴击抵抗:{0}"},
    {CSPropIDType::Uncri, "|抗暴率:{0}"},
    {CSPropIDType::BlockRate, "|格挡率:{0}"},
    {CSPropIDType::BlockPower, "|格挡减伤率:{0}"},
    {CSPropIDType::Hit, "|命中:{0}"},
    {CSPropIDType::Dodge, "|闪避:{0}"},
    {CSPropIDType::SpellHit, "|精准:{0}"},
    {CSPropIDType::SpellRes, "|抵抗:{0}"},
    {CSPropIDType::AtkSpeedValue, "|攻速值:{0}"},
    {CSPropIDType::AtkSpeedRate, "|攻速比率:{0}"},
    {CSPropIDType::DmgRate, "|增伤率:{0}"},
    {CSPropIDType::UndmgRate, "|减伤率:{0}"},
    {CSPropIDType::EasyHurtRate, "|易伤率:{0}"},
    {CSPropIDType::IgnoreDefRate, "|无视防御比率:{0}"},
    {CSPropIDType::Steal, "|吸血:{0}"},
    {CSPropIDType::Heal, "|治疗加成:{0}"},
    {CSPropIDType::BeHeal, "|被治疗加成:{0}"},
    {CSPropIDType::PhysicalRateAdd, "|物理加成:{0}"},
    {CSPropIDType::PhysicalRateRdu, "|物理抵抗:{0}"},
    {CSPropIDType::MagicDmgAddRate, "|魔法加成:{0}"},
    {CSPropIDType::MagicDmgReduceRate, "|魔法抵抗:{0}"},
    {CSPropIDType::ProfAddDmgRate, "|职业增伤:{0}"},
    {CSPropIDType::ProfRduDmgRate, "|职业减伤:{0}"},
    {CSPropIDType::Energy, "|能量值:{0}"},
    {CSPropIDType::DmgConvRate, "|伤害转化率:{0}"},
    {CSPropIDType::NormalSpellSpeed, "|普攻攻速加成:{0}"},
    {CSPropIDType::CastSpellSpeed, "|施法速度加成:{0}"},
    {CSPropIDType::NorAtkExtraDmgRate, "|普攻伤害加成:{0}"},
    {CSPropIDType::RemoteSingleUndmgRate, "|远程单体伤害减免:{0}"},
    {CSPropIDType::MeleeSingleUndmgRate, "|近战单体伤害减免:{0}"},
    {CSPropIDType::RemoteSingledmgRate, "|远程单体伤害增加:{0}"},
    {CSPropIDType::MeleeSingleDmgRate, "|近战单体伤害增加:{0}"},
    {CSPropIDType::RemoteSwarmDmgRate, "|远程群体伤害增加:{0}"},
    {CSPropIDType::MeleeSwarmDmgRate, "|近战群体伤害增加:{0}"},
    {CSPropIDType::RemoteSwarmUndmgRate, "|远程群体伤害减免:{0}"},
    {CSPropIDType::MeleeSwarmUndmgRate, "|近战群体伤害减免:{0}"},
    {CSPropIDType::MeleeUndmgRate, "|近战减免:{0}"},
    {CSPropIDType::RemoteUndmgRate, "|远程减免:{0}"},
    {CSPropIDType::ManualSpellDmgRate, "|施放大招能量技伤害比率(加减运算)(公式代号:d)(非独立乘区):{0}"},
    {CSPropIDType::ManualUnDmgRate, "|受到能量技伤害减少（独立乘区）:{0}"},
    {CSPropIDType::ManualDmgRate, "|释放能量技伤害增加（独立乘区）:{0}"},
    {CSPropIDType::ReductionShieldRate, "|护盾减免:{0}"},
    {CSPropIDType::ReductionStealRate, "|吸血减免:{0}"},
    {CSPropIDType::PVPAddDmgRate, "|pvp造成伤害增加（最终伤害独立乘区）[300]:{0}"},
    {CSPropIDType::PVPReductionDmgRate, "|pvp受伤减少（独立乘区）:{0}"},
    {CSPropIDType::ALLAddDmgRate, "|所有伤害提升（独立乘区）:{0}"},
    {CSPropIDType::ALLReductionDmgRate, "|所有伤害减少（独立乘区）:{0}"},
    {CSPropIDType::CHR2CDR, "|暴击率溢出转换爆伤:{0}"},
    {CSPropIDType::BeastDmgRate, "|对野兽伤害加成:{0}"},
    {CSPropIDType::WormDmgRate, "|对异虫伤害加成:{0}"},
    {CSPropIDType::DemonDmgRate, "|对兽妖伤害加成:{0}"},
    {CSPropIDType::MachineryDmgRate, "|对智械伤害加成:{0}"},
    {CSPropIDType::HumanDmgRate, "|对人类伤害加成:{0}"},
    {CSPropIDType::SpiritDmgRate, "|对古灵伤害加成:{0}"},
    {CSPropIDType::SeaAnimalDmgRate, "|对海兽伤害加成:{0}"},
    {CSPropIDType::ProtossDmgRate, "|对神裔伤害加成:{0}"},
    {CSPropIDType::DragonDmgRate, "|对龙族伤害加成:{0}"},
};

// Builds the line in two steps: a head that identifies the creature, then one segment per table
// row appended to the same string. A property at zero is printed as well, so the line has the same
// segments for any creature and two traces can be compared piece by piece.
std::string DescribeProps(const BattleHero& hero) {
  std::string text =
      Format("PrintHeroProp hero {0}-{1} name {2} level {3}", hero.DescId, hero.objId, hero.name, hero.level);
  for (const Segment& segment : kSegments) text += Format(segment.text, hero.prop.GetValueNoCheck(segment.prop));
  return text;
}

}  // namespace

// The finished text goes in as the argument for {0} and not as the pattern itself: it contains the
// creature's name, and braces in a name could otherwise be read as placeholders.
void PrintHeroProp(const BattleHero& hero) { BATTLE_TRACE(hero.Battle, "{0}", DescribeProps(hero)); }

}  // namespace Brask::ILGmCmdSvc
