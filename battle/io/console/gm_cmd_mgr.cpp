/*
 * Maps command names to handlers and runs typed lines against that map. The single instance fills
 * the map while it is constructed. A line is split at spaces, its first word is looked up in lower
 * case, and the rest goes to the handler, whose result is returned to the caller. An empty line or
 * an unknown name gives the same failure code as a failing handler.
 */
#include "battle/io/console/gm_cmd_mgr.h"

#include <algorithm>

#include "battle/host/battle_log.h"
#include "battle/io/console/gm_commands.h"
#include "core/table/string_utils.h"

namespace Brask {
namespace {

std::string ToLower(std::string_view word) {
  std::string lower(word);
  std::ranges::transform(lower, lower.begin(), StringUtils::ToLowerAscii);
  return lower;
}

}  // namespace

ILGmCmdMgr& ILGmCmdMgr::Instance() {
  static ILGmCmdMgr _instance;
  return _instance;
}

// Names may be written in any case here, because `Register` folds them: "KillAllMonster" is filed
// as "killallmonster". Calling this again without `ClearAll` changes nothing and logs an error for
// each name.
void ILGmCmdMgr::RegisterAllGmCmd() {
  Register("smash", "smash 0/1", ILGmCmdSvc::Smash);
  Register("nocd", "nocd 0/1", ILGmCmdSvc::NoCd);
  Register("longcd", "longcd 0/1", ILGmCmdSvc::LongCd);
  Register("safe", "safe 0/1", ILGmCmdSvc::Safe);
  Register("closedmgfloat", "close dmg float 0/1", ILGmCmdSvc::CloseDmgFloat);
  Register("addmonster", "monsterId featureId propId", ILGmCmdSvc::AddMonster);
  Register("addatk", "add atk", ILGmCmdSvc::AddAttack);
  Register("addEnergyRate", "add Energy Rate", ILGmCmdSvc::AddEnergyRate);
  Register("addAngerOnHurt", "put 0/1", ILGmCmdSvc::AddAngerOnHurt);
  Register("addprop", "add prop", ILGmCmdSvc::AddProp);
  Register("addbuff", "add buff", ILGmCmdSvc::AddBuff);
  Register("delbuff", "del buff", ILGmCmdSvc::DelBuff);
  Register("addspell", "add spell", ILGmCmdSvc::AddSpell);
  Register("testspell", "use test config spell", ILGmCmdSvc::TestSpell);
  Register("showspellarea", "show spell area", [](GmParams params) { return ILGmCmdSvc::ShowSpellArea(params); });
  Register("printprop", "print hero prop", ILGmCmdSvc::PrintProp);
  Register("KillAllMonster", "Kill All Monster", ILGmCmdSvc::KillAllMonster);
  Register("KillHero", "Kill Hero(or Monster) by objId", ILGmCmdSvc::KillHero);
  Register("DeleteHero", "delete hero by objId", ILGmCmdSvc::DeleteHero);
  Register("SetAutoFight", "SetAutoFight 1", ILGmCmdSvc::SetAutoFight);
  Register("nextCastSpell", "next cast spell", ILGmCmdSvc::NextCastSpell);
  Register("EnterNewStage", "battle enter new stage", ILGmCmdSvc::EnterNewStage);
}

void ILGmCmdMgr::Register(std::string_view cmd, std::string_view helpDesc, ILGmCmdInfo::Handler function) {
  // Calling an empty `std::function` throws, so one is refused here and not when a tester types
  // the command.
  if (!function) return TraceLog::Error("ILGmCmdMgr.Register gmcmd {0} invalid gmFun", cmd);
  const std::string key = ToLower(cmd);
  if (cmdMap.contains(key)) return TraceLog::Error("ILGmCmdMgr.Register gmcmd {0} already registed", cmd);
  BATTLE_TRACE(nullptr, "ILGmCmdMgr.Register gmcmd {0} helpdesc [{1}] success", cmd, helpDesc);
  cmdMap[key] = {std::string(cmd), std::string(helpDesc), std::move(function)};
}

void ILGmCmdMgr::ClearAll() {
  BATTLE_TRACE(nullptr, "ILGmCmdMgr.ClearAll clear all registed gmcmd");
  cmdMap.clear();
}

int32_t ILGmCmdMgr::HandleGmCommand(std::string_view text) {
  if (text.empty()) {
    BATTLE_TRACE(nullptr, "ILGmCmdMgr.HandleGmCommand gmcmd {0} invalid len", text);
    return ILGmCmdSvc::Failed;
  }
  const std::vector<std::string_view> words = StringUtils::Split(text, " ");
  // A leading space makes the first word empty, so " smash 1" finds no command.
  const std::string key = ToLower(words.front());
  const auto command = cmdMap.find(key);
  if (command == cmdMap.end()) {
    BATTLE_TRACE(nullptr, "ILGmCmdMgr.HandleGmCommand gmcmd {0} not register", key);
    return ILGmCmdSvc::Failed;
  }
  // For "delbuff 12 300" the handler gets "12" and "300"; a name alone gives it an empty span. The
  // words are views into `text`, so a handler must copy what it wants to keep.
  const int32_t result = command->second.Function(GmParams(words).subspan(1));
  BATTLE_TRACE(nullptr, "ILGmCmdMgr.HandleGmCommand gmcmd {0} ret {1}", text, result);
  return result;
}

}  // namespace Brask
