/*
 * Publishes the UI components to Lua, so that scripts can create, read and drive them by name.
 * PublishUiKit runs one helper for each group of classes, and each helper gives the binder a
 * script name, a base class where there is one, and the members scripts may use. The quoted names
 * are what scripts depend on, while the C++ members behind them can change as long as the pairing
 * is kept. FormatWithValues is the one piece with logic of its own: it turns Lua values into
 * format arguments for the language texts.
 */
#include "client/ui/ui_kit_classes.h"

#include <deque>

#include "client/lua/binder.h"
#include "client/lua/value.h"
#include "client/ui/atlas/dynamic_atlas.h"
#include "client/ui/controls/small_controls.h"
#include "client/ui/effect/image_clip.h"
#include "client/ui/effect/image_mask.h"
#include "client/ui/effect/mesh_mask.h"
#include "client/ui/effect/ui_mesh.h"
#include "client/ui/language/language_mgr.h"
#include "client/ui/layout/placement.h"
#include "client/ui/theme/ui_theme.h"

namespace Brask {
namespace {

using Engine::Component;

// The manager is published as statics only, so scripts call it without an instance. Its
// useDynamicAtlas flag is given as a reference, which lets an assignment in a script reach the
// same variable that C++ reads; returning a copy would lose the write.
void PublishAtlas(Lua::Binder& binder) {
  binder.Statics("xFrame.DynamicAtlas.DynamicAtlasManager")
      .StaticField("useDynamicAtlas", []() -> bool& { return DynamicAtlasManager::useDynamicAtlas(); })
      .Static("CreatePacker", &DynamicAtlasManager::CreatePacker)
      .Static("GetPacker", &DynamicAtlasManager::GetPacker)
      .Static("RemovePacker", &DynamicAtlasManager::RemovePacker)
      .Static("ReleasePackerRelation", &DynamicAtlasManager::ReleasePackerRelation);
  // The field identifie keeps the spelling of the C++ member. Correcting the quoted name alone
  // would break each script that uses it, without any error when this code is built.
  binder.Class<DynamicAtlasPacker, Component>("xFrame.DynamicAtlas.DynamicAtlasPacker")
      .Field("identifie", &DynamicAtlasPacker::identifie)
      .Method("SetTextureData", &DynamicAtlasPacker::SetTextureData)
      .Method("RedirectCopyShader", &DynamicAtlasPacker::RedirectCopyShader)
      .Method("AddTextureToPack", &DynamicAtlasPacker::AddTextureToPack)
      .Method("ReleaseTexture", &DynamicAtlasPacker::ReleaseTexture)
      .Method("ActiveRTDebugPanel", &DynamicAtlasPacker::ActiveRTDebugPanel)
      .Method("LogInfo", &DynamicAtlasPacker::LogInfo);
  // The property imagePath has a getter and no setter, so a script changes the image through
  // LoadImage or the other methods and can't alter the path on its own. By contrast, isValid is
  // published as a field, straight from the member.
  binder.Class<DynamicImageProxy, Component>("xFrame.DynamicAtlas.DynamicImageProxy")
      .Field("isValid", &DynamicImageProxy::isValid)
      .Property("imagePath", [](const DynamicImageProxy& proxy) { return proxy.imagePath; })
      .Method("LoadImage", &DynamicImageProxy::LoadImage)
      .Method("ReleaseCurSprite", &DynamicImageProxy::ReleaseCurSprite)
      .Method("SetNativeSize", &DynamicImageProxy::SetNativeSize)
      .Method("GetRawImageObj", &DynamicImageProxy::GetRawImageObj)
      .Method("ResetTargetImage", &DynamicImageProxy::ResetTargetImage)
      .Method("SetUseState", &DynamicImageProxy::SetUseState);
}

void PublishImageEffects(Lua::Binder& binder) {
  // The mask settings are pairs of getter and setter, so an assignment in a script runs the same
  // Set method that C++ code would call. A new setting that needs work on change belongs here as a
  // property too, because a plain field would skip its setter. The material is read-only and is
  // wrapped in a handle for the script.
  binder.Class<ImageMaskEffect, Component>("xFrame.ImageMaskEffect")
      .Property("maskSprite", &ImageMaskEffect::maskSprite, &ImageMaskEffect::SetMaskSprite)
      .Property("maskPos", &ImageMaskEffect::maskPos, &ImageMaskEffect::SetMaskPos)
      .Property("maskSize", &ImageMaskEffect::maskSize, &ImageMaskEffect::SetMaskSize)
      .Property("maskPivot", &ImageMaskEffect::maskPivot, &ImageMaskEffect::SetMaskPivot)
      .Property("reverse", &ImageMaskEffect::reverse, &ImageMaskEffect::SetReverse)
      .Property("maskMaterial", [](ImageMaskEffect& effect) { return Engine::Handle(effect.maskMaterial()); })
      .Method("SetMaskNativeSize", &ImageMaskEffect::SetMaskNativeSize);
  // Each enumerator is listed by hand. One added to the C++ enum stays unknown to scripts until it
  // has a pair here as well.
  binder.Enum<MirrorType>("xFrame.MirrorType", {{"LeftToRight", MirrorType::LeftToRight},
                                                {"RightToLeft", MirrorType::RightToLeft},
                                                {"UpToDown", MirrorType::UpToDown},
                                                {"DownToUp", MirrorType::DownToUp}});
  // The base named here is the engine's image, not Component, so that scripts can treat a mirror
  // as the image it is. Naming Component instead would hide the link to the image's own members.
  binder.Class<ImageMirror, Engine::Image>("xFrame.ImageMirror")
      .Property("mirrorType", &ImageMirror::mirrorType, &ImageMirror::SetMirrorType)
      .Method("SetNativeSize", &ImageMirror::SetNativeSize);
  binder.Class<ImageClipEffect, Component>("xFrame.ImageClipEffect")
      .Property("enableGray", &ImageClipEffect::enableGray, &ImageClipEffect::SetEnableGray)
      .Property("maskSprite", &ImageClipEffect::maskSprite, &ImageClipEffect::SetMaskSprite);
  binder.Class<ImageInnerClip, Engine::Image>("xFrame.ImageInnerClip")
      .Property("clipRect", &ImageInnerClip::clipRect, &ImageInnerClip::SetClipRect);
  // The two start flags are plain fields, so setting one runs no code at that moment; SetGray,
  // SetChildrenGray and ChangeGray are the calls that act. GrayMat is static and read-only, and is
  // asked for anew at each read.
  binder.Class<UIGray, Component>("xFrame.UIGray")
      .Field("isStartGray", &UIGray::isStartGray)
      .Field("isStartChildreGray", &UIGray::isStartChildreGray)
      .Method("SetGray", &UIGray::SetGray)
      .Method("SetChildrenGray", &UIGray::SetChildrenGray)
      .Method("ChangeGray", &UIGray::ChangeGray)
      .StaticProperty("GrayMat", [] { return Engine::Handle(UIGray::GrayMat()); });
}

// Some names in this group carry a prefix and others stand alone. Each is a complete script name,
// so a prefix can't be added or dropped for the sake of uniformity without changing the scripts.
void PublishMeshEffects(Lua::Binder& binder) {
  // ClipRect is a plain field, so writing it calls nothing; RefreshClipRect is published beside it
  // as a separate step.
  binder.Class<UIMeshMaskGroup, Component>("UIMeshMaskGroup")
      .Field("ClipRect", &UIMeshMaskGroup::ClipRect)
      .Method("RefreshClipRect", &UIMeshMaskGroup::RefreshClipRect);
  binder.Class<UIMeshMaskItem, Component>("UIMeshMaskItem")
      .Method("UpdateUIClipRect", &UIMeshMaskItem::UpdateUIClipRect)
      .Method("SetMaterialUseMaskClip", &UIMeshMaskItem::SetMaterialUseMaskClip);
  binder.Class<UIMeshRenderLayerController, Component>("UIMeshRenderLayerController")
      .Field("sortingLayerName", &UIMeshRenderLayerController::sortingLayerName)
      .Field("sortingOrder", &UIMeshRenderLayerController::sortingOrder);
  // As with the images above, the base is the engine's own class, here Graphic, which gives
  // scripts the members published for graphics.
  binder.Class<UIMesh, Engine::Graphic>("VorlEffect.UIMeshExtensions.UIMesh")
      .Field("m_mesh", &UIMesh::m_mesh)
      .Method("InsteadTexture", &UIMesh::InsteadTexture)
      .Method("Refresh", &UIMesh::Refresh);
  binder.Class<HexagramMesh, Component>("HexagramMesh")
      .Field("abilities", &HexagramMesh::abilities)
      .Method("Refresh", &HexagramMesh::Refresh);
}

void PublishTheme(Lua::Binder& binder) {
  // A theme is an engine object and not a component, so no base is named. Reading the theme
  // property may load the built-in asset, because it calls UITheme::theme. The property has no
  // setter: a script replaces the theme through ChangeTheme, which also destroys the old one.
  binder.Class<UITheme>("UI.UITheme")
      .Field("colors", &UITheme::colors)
      .StaticProperty("theme", &UITheme::theme)
      .Static("ChangeTheme", &UITheme::ChangeTheme)
      .Static("ChangeThemeColors", &UITheme::ChangeThemeColors)
      .Static("GetColorHTMLStringRGBA", &UITheme::GetColorHTMLStringRGBA)
      .Static("GetColorHTMLStringRGB", &UITheme::GetColorHTMLStringRGB);
  // The two adapters share a class template that is not published itself. Each therefore names
  // Component as its base and repeats the same members, and a member added to the template has to
  // be added in both places to reach scripts.
  binder.Class<UITextColorAdapter, Component>("UI.UITextColorAdapter")
      .Property("colorNumber", &UITextColorAdapter::colorNumber, &UITextColorAdapter::SetColorNumber)
      .Method("ApplyColor", &UITextColorAdapter::ApplyColor);
  binder.Class<MeshTextColorAdapter, Component>("UI.MeshTextColorAdapter")
      .Property("colorNumber", &MeshTextColorAdapter::colorNumber, &MeshTextColorAdapter::SetColorNumber)
      .Method("ApplyColor", &MeshTextColorAdapter::ApplyColor);
  // Assigning IsOn and calling UpdateState have the same effect, since SetIsOn only forwards. Both
  // colour the label without touching the toggle. The colours and sizes are plain fields, so a new
  // value shows only at the next state update.
  binder
      .Class<ToggleTextColor, Component>("ToggleTextColor")
      // Write-only: reading it gives nil.
      .Property(
          "IsOn", [](const ToggleTextColor&) { return Lua::Values(); }, &ToggleTextColor::SetIsOn)
      .Field("unSelectedColor", &ToggleTextColor::unSelectedColor)
      .Field("selectedColor", &ToggleTextColor::selectedColor)
      .Field("selectSize", &ToggleTextColor::selectSize)
      .Field("unSelectSize", &ToggleTextColor::unSelectSize)
      .Method("UpdateState", &ToggleTextColor::UpdateState);
}

void PublishControls(Lua::Binder& binder) {
  // Writing the field isEnabled stores the value and nothing more, while SetEnabled is a call.
  // Scripts that want the effect of the call have to use the method.
  binder.Class<ButtonControl, Component>("ButtonControl")
      .Field("grayMat", &ButtonControl::grayMat)
      .Field("isEnabled", &ButtonControl::isEnabled)
      .Method("SetEnabled", &ButtonControl::SetEnabled);
  binder.Class<ButtonGuarder, Component>("ButtonGuarder").Field("guardDelta", &ButtonGuarder::guardDelta);
  // Published as an event and not as a field, so that scripts add and remove their own handlers
  // instead of replacing the whole event object.
  binder.Class<OuterClicker, Component>("xFrame.OuterClicker")
      .Field("isClickDown", &OuterClicker::isClickDown)
      .Event("onClick", &OuterClicker::onClick);
  binder.Class<SoundTrigger, Component>("xFrame.SoundTrigger")
      .Field("eventName", &SoundTrigger::eventName)
      .Field("soundFile", &SoundTrigger::soundFile)
      .Field("pointerUp", &SoundTrigger::pointerUp)
      .Field("pointerDown", &SoundTrigger::pointerDown)
      .Field("pointerClick", &SoundTrigger::pointerClick);
  // The enum is nested in its class, and the script name repeats that nesting with a dot. Scripts
  // can pass its values by name to the animation published next.
  binder.Enum<UIAnimation::AnimationType>(
      "xFrame.UIAnimation.AnimationType",
      {{"Enter", UIAnimation::AnimationType::Enter}, {"Exit", UIAnimation::AnimationType::Exit}});
  binder.Class<UIAnimation, Component>("xFrame.UIAnimation")
      .Field("enterAnimClip", &UIAnimation::enterAnimClip)
      .Field("exitAnimClip", &UIAnimation::exitAnimClip)
      .Method("GetAnimClipLength", &UIAnimation::GetAnimClipLength)
      .Method("Play", &UIAnimation::Play)
      .Method("PlayInFixedTime", &UIAnimation::PlayInFixedTime);
  // The spelling textureAltasSize follows the C++ member and is part of the script name, so both
  // have to be kept or changed together with the scripts.
  binder.Class<FrameAnimation, Component>("FrameAnimation")
      .Field("textureAltasSize", &FrameAnimation::textureAltasSize)
      .Field("subTextureIndex", &FrameAnimation::subTextureIndex)
      .Field("subTextureSize", &FrameAnimation::subTextureSize)
      .Method("ModifyMeshColor", &FrameAnimation::ModifyMeshColor);
  binder.Class<TrailMove, Component>("TrailMove")
      .Field("isCutDown", &TrailMove::isCutDown)
      .Field("maxstrength", &TrailMove::maxstrength)
      .Field("speed", &TrailMove::speed);
  // A holder of paths and colours: only fields are published, so a script reads the values and
  // applies them itself.
  binder.Class<TabBtnSourceData, Component>("TabBtn.TabBtnSourceData")
      .Field("selectedTabBtnBgPath", &TabBtnSourceData::selectedTabBtnBgPath)
      .Field("unSelectedTabBtnBgPath", &TabBtnSourceData::unSelectedTabBtnBgPath)
      .Field("selectedTabIconPath", &TabBtnSourceData::selectedTabIconPath)
      .Field("unSelectedTabIconPath", &TabBtnSourceData::unSelectedTabIconPath)
      .Field("selectedTabTipColor", &TabBtnSourceData::selectedTabTipColor)
      .Field("unSelectedTabTipColor", &TabBtnSourceData::unSelectedTabTipColor);
}

void PublishPlacement(Lua::Binder& binder) {
  // All the settings are plain fields, so a script can change several of them and then call
  // UpdatePosition once.
  binder.Class<SyncUIPosition, Component>("SyncUIPosition")
      .Field("mainCamera", &SyncUIPosition::mainCamera)
      .Field("uiCamera", &SyncUIPosition::uiCamera)
      .Field("target", &SyncUIPosition::target)
      .Field("offset", &SyncUIPosition::offset)
      .Field("enableSort", &SyncUIPosition::enableSort)
      .Field("tweenMoveDistance", &SyncUIPosition::tweenMoveDistance)
      .Field("screenZ", &SyncUIPosition::screenZ)
      .Method("UpdatePosition", &SyncUIPosition::UpdatePosition);
  binder.Class<SyncUIPositionGroup, Component>("SyncUIPositionGroup")
      .Method("AddSyncObj", &SyncUIPositionGroup::AddSyncObj)
      .Method("RemoveSyncObj", &SyncUIPositionGroup::RemoveSyncObj);
  binder.Class<LookAtCamera, Component>("xFrame.LookAtCamera")
      .Field("freezeX", &LookAtCamera::freezeX)
      .Field("freezeY", &LookAtCamera::freezeY)
      .Field("freezeZ", &LookAtCamera::freezeZ)
      .Field("faceToCamera", &LookAtCamera::faceToCamera);
  binder.Class<TextWrapFitter, Component>("TextWrapFitter").Field("maxWidth", &TextWrapFitter::maxWidth);
  // maxIndentWidth can only be read. indentWidth goes through its setter, while offset is written
  // directly, with no call attached to the change.
  binder.Class<UIAdaptiveMaxWidth, Component>("UIAdaptiveMaxWidth")
      .Property("maxIndentWidth", &UIAdaptiveMaxWidth::maxIndentWidth)
      .Property("indentWidth", &UIAdaptiveMaxWidth::indentWidth, &UIAdaptiveMaxWidth::SetIndentWidth)
      .Field("offset", &UIAdaptiveMaxWidth::offset)
      .Method("AdaptiveMaxWidth", &UIAdaptiveMaxWidth::AdaptiveMaxWidth);
}

// Numbers stay numbers, so that "{0:D3}" works; everything else is formatted as its text.
std::optional<std::string> FormatWithValues(LanguageMgr& manager, std::string_view key, const Lua::Values& values) {
  // A copy, because a single table is replaced by its elements below and the caller's values are
  // constant.
  std::vector<Lua::Value> list(values.begin(), values.end());
  // Lets a script pass its arguments as one table: {7, "x"} gives the same result as 7 and "x"
  // passed separately. A table that comes with other values is left as it is and becomes text.
  if (list.size() == 1 && list[0].IsTable()) {
    // The table is copied out of the list first, since clearing the list destroys the element it
    // came from.
    const Lua::Value table = list[0];
    list.clear();
    // Lua tables count from 1. The loop ends at the first index without a value, so {10, nil, 30}
    // yields only the 10.
    for (int index = 1; table.Get(index); ++index) list.push_back(table.Get(index));
  }
  // A deque leaves its earlier elements in place when it grows at the end. An argument that refers
  // to one of these strings therefore stays valid until the call below, whereas a growing vector
  // could move the strings away.
  std::deque<std::string> texts;
  std::vector<FormatArg> args;
  for (const Lua::Value& value : list) {
    // Whole numbers are tried before fractions so that 7 reaches the format as an integer. With
    // the tests swapped it could be taken as a double, and a format meant for integers would no
    // longer fit. A value of 2.5 goes on to the second test.
    if (const auto whole = value.As<int64_t>()) {
      args.emplace_back(*whole);
    } else if (const auto number = value.As<double>()) {
      args.emplace_back(*number);
    } else {
      // The string is stored first, and the argument is built from the stored one. Building it
      // from the temporary result of ToString could leave it referring to a string that is already
      // gone.
      args.emplace_back(texts.emplace_back(value.ToString()));
    }
  }
  // The result is optional and is passed on unchanged, so each of the published format methods
  // reports a missing text in the same way.
  return manager.GetFormatTextByKeyM(key, args);
}

// Lambdas stand in where the C++ call needs adapting: to accept a nil key, to gather loose
// arguments into values, or to pick one form of a method. AddLanguageEntry is registered twice,
// once for an object with a key and once for an existing entry. GetCurrnetLang keeps the spelling
// of its C++ method, as scripts call it by that name.
void PublishLanguages(Lua::Binder& binder) {
  binder.Class<LanguageMgr, Component>("QzUI.MultiLanguage.LanguageMgr")
      .StaticProperty("Instance", &LanguageMgr::Instance)
      .StaticProperty("Inited", &LanguageMgr::Inited)
      .Method("Init", &LanguageMgr::Init)
      .Method("SetCurrentLanguage", &LanguageMgr::SetCurrentLanguage)
      .Method("GetTextByKey",
              [](LanguageMgr& manager, const std::optional<std::string>& key) {
                // The key is optional so that a script may pass nil, which is then looked up as an
                // empty key. The format methods below take a plain string and have no such
                // fallback.
                return manager.GetTextByKey(key.value_or(""));
              })
      .Method("GetFormatTextByKeyM", [](LanguageMgr& manager, const std::string& key,
                                        const Lua::Values& values) { return FormatWithValues(manager, key, values); })
      .Method("GetFormatTextByKey1", [](LanguageMgr& manager, const std::string& key,
                                        const Lua::Value& a) { return FormatWithValues(manager, key, {a}); })
      .Method("GetFormatTextByKey2",
              [](LanguageMgr& manager, const std::string& key, const Lua::Value& a, const Lua::Value& b) {
                // With two values the rule for a single table can't apply, so a table passed here
                // is formatted as its text. The one-value method above does spread a table, as its
                // list holds just that one element.
                return FormatWithValues(manager, key, {a, b});
              })
      .Method("GetFormatTextByKey3",
              [](LanguageMgr& manager, const std::string& key, const Lua::Value& a, const Lua::Value& b,
                 const Lua::Value& c) {
                return FormatWithValues(manager, key, {a, b, c});
              })
      .Method("GetCurrnetLang", &LanguageMgr::GetCurrnetLang)
      .Method("GetLanguageTextByKey", [](LanguageMgr& manager, const std::string& lang,
                                         const std::string& key) { return manager.GetLanguageTextByKey(lang, key); })
      .Method("SetLanguageTextByKey", &LanguageMgr::SetLanguageTextByKey)
      .Method("GetAllLanguages", &LanguageMgr::GetAllLanguages)
      .Method("ReloadLanguage", &LanguageMgr::ReloadLanguage)
      .Method("ClearAllLanguage", &LanguageMgr::ClearAllLanguage)
      .Method("SetEditorLanguageDict", &LanguageMgr::SetEditorLanguageDict)
      .Method("AddLanguageEntry", [](LanguageMgr& manager, Ptr<Engine::SceneObject> object,
                                     const std::string& key) { manager.AddLanguageEntry(object, key); })
      .Method("AddLanguageEntry",
              [](LanguageMgr& manager, LanguageEntryBase& entry) { manager.AddLanguageEntry(entry); })
      .Method("RemoveLanguageEntry", &LanguageMgr::RemoveLanguageEntry)
      .Method("ClearAllLanguageEntry", &LanguageMgr::ClearAllLanguageEntry)
      .Method("SetTextByKey", [](LanguageMgr& manager, Engine::PlainText& text,
                                 const std::string& key) { manager.SetTextByKey(text, key); })
      .Method("SetMeshTextByKey", [](LanguageMgr& manager, Engine::MeshText& text,
                                     const std::string& key) { manager.SetMeshTextByKey(text, key); })
      .Method("SetImageByKey", [](LanguageMgr& manager, Engine::Image& image, const std::string& key) {
        // The lambda returns nothing, so a script gets no result from this call.
        manager.SetImageByKey(image, key);
      });
  // The four kinds of entry below name this class as their base, so langKey and RefreshEntry are
  // published once, here, and not repeated for each of them.
  binder.Class<LanguageEntryBase, Component>("QzUI.MultiLanguage.LanguageEntryBase")
      .Field("langKey", &LanguageEntryBase::langKey)
      .Method("RefreshEntry", &LanguageEntryBase::RefreshEntry);
  binder.Class<LanguageText, LanguageEntryBase>("QzUI.MultiLanguage.LanguageText");
  binder.Class<LanguageMeshText, LanguageEntryBase>("QzUI.MultiLanguage.LanguageMeshText");
  binder.Class<LanguageImage, LanguageEntryBase>("QzUI.MultiLanguage.LanguageImage");
  // The only one of the four with a member of its own to publish.
  binder.Class<LanguageImageRule, LanguageEntryBase>("QzUI.MultiLanguage.LanguageImageRule")
      .Field("imagePath", &LanguageImageRule::imagePath);
}

}  // namespace

// The single entry point: the helpers are local to this source file, so a new one has no effect
// until it is called from here.
void PublishUiKit(Lua::Binder& binder) {
  PublishAtlas(binder);
  PublishImageEffects(binder);
  PublishMeshEffects(binder);
  PublishTheme(binder);
  PublishControls(binder);
  PublishPlacement(binder);
  PublishLanguages(binder);
}

}  // namespace Brask
