// The bar that pays for a creature's spells, energy or anger, and the energy of a side's commander.
#pragma once

#include "battle/fwd.h"
#include "battle/hero/state/hero_enums.h"

namespace Brask {

// The rules of one kind of bar. Modules hold no data. This base, for a creature of an unknown kind, has no bar.
class EnergyBaseClass {
 public:
  virtual ~EnergyBaseClass() = default;

  // Gives the change that was really made.
  virtual int64_t AddEnergy(BattleHero& hero, int64_t change, ChgEnergyReason reason) const;
  virtual bool CheckChangeEnergy(const BattleHero& hero) const;
  virtual void CleanEnergyByHero(BattleHero& hero) const;
  virtual int64_t GetEnergyMaxByType(const BattleHero& hero) const;
  virtual int32_t GetModuleType() const;
  virtual CSPropIDType GetCsPropIDTypeByModule() const;

  // The gains from a cast, a hit taken and a kill.
  virtual void OnCastSpell(BattleHero& hero, const BattleSpell& spell) const;
  virtual void OnHurt(BattleHero& hero, const SpellCastParam& castParam, const HurtDataOne& hurt) const;
  virtual void OnKillEnemy(BattleHero& hero, const BattleHero& enemy) const;

  // The change that a row of the energy effect asks for.
  virtual int64_t DoEffectStrategy(const NewSpellEffectDesc& desc, const BattleHero& caster, const BattleHero& target,
                                   const SpellCastParam& castParam) const;

  int64_t GetEnergyByDefaultType(const BattleHero& hero) const;
  static int64_t GetEnergy(const BattleHero& hero, CSPropIDType propId);

  // What the row's rule adds to its fixed amount.
  static int32_t GetExEnergy(const BattleHero& caster, const BattleHero& target, const SpellCastParam& castParam,
                             const NewSpellEffectDesc& desc);

  // Capped above, but not below.
  static void AddCommanderEnergy(BattleObj& battle, int32_t spellObjId, const BattleHero& caster, int32_t value,
                                 CommanderEnergyChangeReason reason);

 protected:
  // One update of a bar.
  struct BarChange {
    int64_t Real() const { return newValue - oldValue; }

    int64_t requested = 0;
    int64_t oldValue = 0;
    int64_t newValue = 0;
    int64_t maxValue = 0;
    ChgEnergyReason reason{};
  };

  // Clamps the change, stores it and tells the view.
  BarChange MoveBar(BattleHero& hero, int64_t change, ChgEnergyReason reason) const;

 private:
  static void CheckRealChg(BattleHero& hero, CSPropIDType propId, const BarChange& change);
  void SendClientToBuild(BattleHero& hero, const BarChange& change) const;
};

class EnergyModify final : public EnergyBaseClass {
 public:
  int64_t AddEnergy(BattleHero& hero, int64_t change, ChgEnergyReason reason) const override;
  bool CheckChangeEnergy(const BattleHero& hero) const override;
  void CleanEnergyByHero(BattleHero& hero) const override;
  int64_t GetEnergyMaxByType(const BattleHero& hero) const override;
  int32_t GetModuleType() const override;
  CSPropIDType GetCsPropIDTypeByModule() const override;
  void OnCastSpell(BattleHero& hero, const BattleSpell& spell) const override;
  void OnHurt(BattleHero& hero, const SpellCastParam& castParam, const HurtDataOne& hurt) const override;
  void OnKillEnemy(BattleHero& hero, const BattleHero& enemy) const override;
  int64_t DoEffectStrategy(const NewSpellEffectDesc& desc, const BattleHero& caster, const BattleHero& target,
                           const SpellCastParam& castParam) const override;
};

// Anger comes from hits taken, and not from casts or kills.
class AngerModify final : public EnergyBaseClass {
 public:
  int64_t AddEnergy(BattleHero& hero, int64_t change, ChgEnergyReason reason) const override;
  bool CheckChangeEnergy(const BattleHero& hero) const override;
  void CleanEnergyByHero(BattleHero& hero) const override;
  int64_t GetEnergyMaxByType(const BattleHero& hero) const override;
  int32_t GetModuleType() const override;
  CSPropIDType GetCsPropIDTypeByModule() const override;
  void OnHurt(BattleHero& hero, const SpellCastParam& castParam, const HurtDataOne& hurt) const override;
  int64_t DoEffectStrategy(const NewSpellEffectDesc& desc, const BattleHero& caster, const BattleHero& target,
                           const SpellCastParam& castParam) const override;
};

namespace EnergyManager {

enum class EnergyEnum : int32_t { Energy = 0, Anger = 1 };

constexpr EnergyEnum GetEnum(int32_t energyType) { return EnergyEnum{energyType}; }

// The module of the creature's `EnergyType`.
const EnergyBaseClass& GetClassByEnumType(const BattleHero& hero);

// Hands out the start energy of the stage.
void StartBattle(BattleObj& battle);

}  // namespace EnergyManager
}  // namespace Brask
