/*
 * Draws many images into one page texture per packer and tells the image components which part of
 * it to show. A proxy asks its packer for a path and hears the result through PackedLoadedCB,
 * which is shared by the proxies of that packer, so each one filters by path. The real packer
 * tries a slot that already has the path, then a released slot, then free space, and last a fresh
 * layout of everything; the fake one hands out the loaded texture itself. Each request counts as a
 * reference that ReleaseTexture gives back. The manager finds packers by identifier until they are
 * destroyed.
 */
#include "client/ui/atlas/dynamic_atlas.h"

#include "client/framework/asset/load_manager.h"
#include "core/base/format.h"
#include "platform/render/frame_record.h"
#include "platform/system/log.h"

namespace Brask {
namespace {

using Engine::Handle;
using Engine::Rect;
using Engine::Texture;

constexpr const char* kCopyShader = "UI/RTCopyStd";
constexpr const char* kMainTex = "_MainTex";
constexpr const char* kDebugPanel = "DebugRTPanel";

Ptr<Texture> LoadTexture(const std::string& path, Ptr<Engine::Object> holder) {
  return Vessa::VessaLoadManager::Instance().LoadAsset<Texture>(path, holder);
}

Engine::Material& CopyMaterial(const std::string& shaderName) {
  auto& material = Engine::Create<Engine::Material>(
      Handle<Engine::Shader>(Vessa::VessaLoadManager::Instance().GetShader(shaderName)));
  material.SetTexture(kMainTex, nullptr);
  return material;
}

// Held by Engine::State, so the switch and the table are shared by all packers.
struct Registry {
  bool useDynamicAtlas = true;
  std::map<std::string, Handle<DynamicAtlasPacker>> atlasPackers;
};

}  // namespace

void DynamicAtlasPackerReal::Attach(Engine::SceneObject& sceneObject) {
  _sceneObject = sceneObject;
  _sampling = CopyMaterial(kCopyShader);
}

void DynamicAtlasPackerReal::RedirectCopyShader(const std::string& shaderPath) {
  // The old material is replaced as a whole. Images already on the page keep their pixels; the new
  // shader applies to later copies.
  if (_sampling) Engine::Destroy(_sampling);
  _sampling = CopyMaterial(shaderPath);
}

void DynamicAtlasPackerReal::SetTextureData(int32_t width, int32_t height, int32_t limitedWidth,
                                            int32_t limitedHeight) {
  textureWidth = width;
  textureHeight = height;
  singleImgLimitedWidth = limitedWidth;
  singleImgLimitedHeight = limitedHeight;
  // Needs the sizes set above, and the packer below takes its size from the page made here. Until
  // this has run there is no packer, and requests are answered with no texture.
  MakePage();
  _packer = std::make_unique<RectanglePacker>(_renderTexture->width(), _renderTexture->height(), padding);
}

// The page is not cleared: what it shows outside the slots is never sampled.
void DynamicAtlasPackerReal::MakePage() {
  if (_renderTexture) Engine::Destroy(_renderTexture);
  auto& page = Engine::Create<Engine::RenderTexture>(textureWidth, textureHeight, 0);
  page.SetName("DynamicAtlasPage");
  _renderTexture = page;
  // Copies nothing without a texture; it only takes the last image off the material.
  SetTexture(nullptr, Rect{0, 0, 0, 0});
}

// Turns pixels into fractions of the page. On a page of 1024 by 1024, a slot at 256, 512 of 128 by
// 64 becomes 0.25, 0.5, 0.125, 0.0625. The result serves both as the target of the copy and as the
// part that a proxy shows.
Rect DynamicAtlasPackerReal::UvRect(const IntegerRectangle& slot) const {
  const auto width = static_cast<float>(textureWidth);
  const auto height = static_cast<float>(textureHeight);
  return {static_cast<float>(slot.x) / width, static_cast<float>(slot.y) / height,
          static_cast<float>(slot.width) / width, static_cast<float>(slot.height) / height};
}

void DynamicAtlasPackerReal::SetTexture(Ptr<Texture> texture, const Rect& rect) {
  if (!_sampling || !_renderTexture) return;
  _sampling->SetTexture(_mainTexID, texture);
  if (!_sampling->CanDrawPass(0)) return;
  // A copy of no texture draws nothing.
  if (!texture) return;
  Engine::Copy(*texture, *_renderTexture, _sampling, 0, rect);
}

// Uses find because the index operator would add an entry for an unknown path.
int32_t DynamicAtlasPackerReal::ReferenceCount(const std::string& path) const {
  const auto found = _refCountInfo.find(path);
  return found == _refCountInfo.end() ? 0 : found->second;
}

void DynamicAtlasPackerReal::AddTextureToPack(const std::string& path, PackFinishOnce& callBack) {
  // Counted before the outcome is known, so a request whose image fails to load holds a reference
  // too and has to be released like the others.
  ++_refCountInfo[path];
  if (!_packer) {
    callBack.Invoke(path, nullptr, Rect{});
    return;
  }
  // The image is on the page already, so it is neither loaded nor drawn again; only its place is
  // reported.
  if (const IntegerRectangle* slot = _packer->getValidRectangle(path)) {
    callBack.Invoke(path, _renderTexture, UvRect(*slot));
    return;
  }
  const auto texture = LoadTexture(path, _sceneObject);
  if (!texture) {
    callBack.Invoke(path, nullptr, Rect{});
    return;
  }
  Pack(path, *texture, callBack);
}

void DynamicAtlasPackerReal::Pack(const std::string& path, Texture& texture, PackFinishOnce& callBack) {
  // A limit below 1 means none, for each side by itself: limits of 64 and 0 make an image of 100
  // by 50 take a slot of 64 by 50.
  const Engine::Vec2Int size{singleImgLimitedWidth >= 1 ? singleImgLimitedWidth : texture.width(),
                             singleImgLimitedHeight >= 1 ? singleImgLimitedHeight : texture.height()};
  if (ReuseReleasedSlot(path, texture, size, callBack)) return;

  // Serves as the number of the new rectangle and shows afterwards whether it found room: 5 before
  // and 6 after means that it was placed.
  const int32_t before = _packer->rectangleCount();
  _packer->insertRectangle(size.x, size.y, before, path, texture);
  _packer->packRectangles(true);
  if (_packer->rectangleCount() > before) return DrawLastPlaced(1, callBack);

  // When even a fresh layout cannot hold them all, the page keeps its layout and the new path gets no texture.
  if (!Compact(path, texture, size)) return callBack.Invoke(path, nullptr, Rect{});
  DrawLastPlaced(_packer->rectangleCount(), callBack);
}

// Gives a released slot to the new image, which leaves the layout as it is. Returns false when no
// released slot suits, and the caller then looks for free space.
bool DynamicAtlasPackerReal::ReuseReleasedSlot(const std::string& path, Texture& texture, Engine::Vec2Int size,
                                               PackFinishOnce& callBack) {
  if (releaseNum <= 0) return false;
  IntegerRectangle* slot = _packer->getReleaseRectangle(size.x, size.y);
  if (!slot) return false;
  // Balances the increment in ReleaseTexture. The count lets the search be skipped when nothing is
  // released.
  --releaseNum;
  slot->isRelease = false;
  // Later requests look the slot up by this name, so it has to follow the new image.
  slot->name = path;
  slot->texture = texture;
  // A larger slot stretches the image over all of it.
  const Rect uv = UvRect(*slot);
  SetTexture(&texture, uv);
  callBack.Invoke(path, _renderTexture, uv);
  return true;
}

// Packs the live slots and the new image afresh. The layout is tried on a packer of its own first, so that the page
// keeps its old layout when not all of them fit. Released slots are dropped, and with them their count.
bool DynamicAtlasPackerReal::Compact(const std::string& path, Texture& texture, Engine::Vec2Int size) {
  auto compacted = std::make_unique<RectanglePacker>(textureWidth, textureHeight, padding);
  // The packer's own objects are recycled by the new layout; their values are copied before.
  const std::vector<IntegerRectangle*> live = _packer->getAllValidRectangles();
  const int32_t count = Count(live);
  for (int32_t i = 0; i < count; ++i) {
    const IntegerRectangle& slot = *live[i];
    // The slot's size is kept, not the image's, so an image that was stretched over a larger slot
    // still takes the larger room.
    compacted->insertRectangle(slot.width, slot.height, i, slot.name, slot.texture);
  }
  compacted->insertRectangle(size.x, size.y, count, path, texture);
  // All must fit: with 5 live slots, 6 have to be placed. On failure neither the old packer nor
  // its released slots have changed.
  if (compacted->packRectangles(true) < count + 1) return false;
  // Destroys the old packer and the rectangles that live points to, so live must not be used from
  // here on.
  _packer = std::move(compacted);
  releaseNum = 0;
  return true;
}

// Copies the images of the last slots placed into the page and reports each, in placement order. After a compaction
// that is every slot, so proxies that show one of them follow it to its new place.
void DynamicAtlasPackerReal::DrawLastPlaced(int32_t count, PackFinishOnce& callBack) {
  const int32_t total = _packer->rectangleCount();
  // The slots just placed are live, so they end the live list too; the scratch copy carries no name.
  const std::vector<IntegerRectangle*> live = _packer->getAllValidRectangles();
  // The two lists are indexed from their ends. With 10 slots, 3 of them released, and one just
  // placed, the rectangle is number 9 and its name is at 6 in the live list.
  const int32_t firstLive = Count(live) - count;
  IntegerRectangle scratch(0, 0, 0, 0);
  for (int32_t i = 0; i < count; ++i) {
    _packer->getRectangle(total - count + i, scratch);
    const Rect uv = UvRect(scratch);
    SetTexture(scratch.texture, uv);
    callBack.Invoke(live[firstLive + i]->name, _renderTexture, uv);
  }
}

void DynamicAtlasPackerReal::ReleaseTexture(const std::string& path) {
  // An unknown path starts at 1, so the decrement leaves it at 0 and not below.
  auto [entry, added] = _refCountInfo.try_emplace(path, 1);
  --entry->second;
  // The slot is only marked; its pixels stay until the slot is reused or the page is laid out
  // afresh. A path without a slot, such as one whose image failed to load, must not raise
  // releaseNum.
  if (_packer && entry->second == 0 && _packer->setRectangleIsRelease(path)) ++releaseNum;
}

void DynamicAtlasPackerReal::Dispose() {
  if (_renderTexture) Engine::Destroy(_renderTexture);
  if (_sampling) Engine::Destroy(_sampling);
}

// Works as a switch: a first call adds a half-size view of the page below the packer's object, the
// next one removes it.
void DynamicAtlasPackerReal::ActiveRTDebugPanel() {
  if (!_sceneObject) return;
  for (Engine::SceneObject* child : std::vector(_sceneObject->children())) {
    if (child->name() == kDebugPanel) {
      Engine::Destroy(Handle(*child));
      return;
    }
  }
  auto& panel = Engine::UiTransform::Create(kDebugPanel, &_sceneObject->transform());
  panel.SetLocalScale(Engine::Vec3(0.5f));
  panel.SetLocalPosition(Engine::Vec3(0));
  auto& image = panel.object().AddComponent<Engine::RawImage>();
  image.SetTexture(_renderTexture);
  image.SetNativeSize();
  // Keeps the panel from taking the input meant for what lies under it.
  image.SetTakesPointerHits(false);
}

void DynamicAtlasPackerReal::LogInfo() {
  if (_packer) _packer->LogInfo();
  std::string text = Format(
      "releaseNum:{0}\ntextureWidth:{1}\ntextureHeight:{2}\nsingleImgLimitedWidth:{3}\nsingleImgLimitedHeight:{4}\n",
      releaseNum, textureWidth, textureHeight, singleImgLimitedWidth, singleImgLimitedHeight);
  // Paths whose count has dropped to 0 are listed too, as their entries are not erased.
  for (const auto& [path, count] : _refCountInfo) text += Format("path:{0} count:{1}\n", path, count);
  Engine::LogError(text);
}

// Reports the whole texture, hence the rectangle from 0 to 1. Unlike the real packer it reports
// nothing when the image fails to load.
void DynamicAtlasPackerFake::AddTextureToPack(const std::string& path, PackFinishOnce& callBack) {
  if (const auto texture = LoadTexture(path, sceneObject)) callBack.Invoke(path, texture, Rect{0, 0, 1, 1});
}

// Makes the implementation on first use. The switch is read at that moment, so changing it later
// does not affect a packer that already has one.
IDynamicAtlasPacker& DynamicAtlasPacker::implementation() {
  if (!_atlasPacker) {
    if (DynamicAtlasManager::useDynamicAtlas()) {
      _atlasPacker = std::make_unique<DynamicAtlasPackerReal>();
    } else {
      _atlasPacker = std::make_unique<DynamicAtlasPackerFake>();
    }
    _atlasPacker->Attach(object());
  }
  return *_atlasPacker;
}

void DynamicAtlasPacker::SetTextureData(int32_t width, int32_t height, int32_t limitedWidth, int32_t limitedHeight) {
  implementation().SetTextureData(width, height, limitedWidth, limitedHeight);
}

void DynamicAtlasPacker::RedirectCopyShader(const std::string& shaderPath) {
  implementation().RedirectCopyShader(shaderPath);
}

void DynamicAtlasPacker::AddTextureToPack(const std::string& path) {
  // Passes the shared event and not a callback of the caller, so a report reaches all proxies that
  // listen to this packer.
  implementation().AddTextureToPack(path, PackedLoadedCB);
}

void DynamicAtlasPacker::ReleaseTexture(const std::string& path) { implementation().ReleaseTexture(path); }
void DynamicAtlasPacker::ActiveRTDebugPanel() { implementation().ActiveRTDebugPanel(); }
void DynamicAtlasPacker::LogInfo() { implementation().LogInfo(); }

void DynamicAtlasPacker::OnDestroy() {
  // Goes to the member directly, as implementation() would create a packer merely to dispose of
  // it.
  if (_atlasPacker) _atlasPacker->Dispose();
  DynamicAtlasManager::ReleasePackerRelation(identifie, *this);
}

bool& DynamicAtlasManager::useDynamicAtlas() { return Engine::State<Registry>().useDynamicAtlas; }

std::map<std::string, Handle<DynamicAtlasPacker>>& DynamicAtlasManager::atlasPackers() {
  return Engine::State<Registry>().atlasPackers;
}

Ptr<DynamicAtlasPacker> DynamicAtlasManager::CreatePacker(Engine::SceneObject& sceneObject,
                                                          const std::string& identifie, int32_t width, int32_t height,
                                                          int32_t singleImgLimitedWidth,
                                                          int32_t singleImgLimitedHeight) {
  if (identifie.empty()) {
    Engine::LogError("空的标识符，创建无效");
    return nullptr;
  }
  if (atlasPackers().contains(identifie)) {
    Engine::LogError("动态图集系统：重复的标识符，identifie:" + identifie);
    return nullptr;
  }
  Ptr<DynamicAtlasPacker> packer = sceneObject.GetComponent<DynamicAtlasPacker>();
  // A component without an identifier has not been set up by this method yet and is taken over;
  // one with an identifier is refused.
  if (packer && !packer->identifie.empty()) {
    Engine::LogError("动态图集系统：不允许在对象身上重复创建DynamicAtlasPacker，name:" + sceneObject.name());
    return nullptr;
  }
  if (!packer) packer = &sceneObject.AddComponent<DynamicAtlasPacker>();
  packer->identifie = identifie;
  packer->SetTextureData(width, height, singleImgLimitedWidth, singleImgLimitedHeight);
  atlasPackers()[identifie] = packer;
  return packer;
}

Ptr<DynamicAtlasPacker> DynamicAtlasManager::GetPacker(const std::string& identifie) {
  const auto found = atlasPackers().find(identifie);
  return found == atlasPackers().end() ? nullptr : found->second.ptr();
}

void DynamicAtlasManager::RemovePacker(Engine::SceneObject& sceneObject) {
  // The table entry is not touched here; it goes when OnDestroy calls ReleasePackerRelation.
  if (const auto packer = sceneObject.GetComponent<DynamicAtlasPacker>()) Engine::Destroy(Handle(*packer));
}

void DynamicAtlasManager::ReleasePackerRelation(const std::string& identifie, const DynamicAtlasPacker& packer) {
  const auto found = atlasPackers().find(identifie);
  // The id is compared so that a packer cannot remove an entry that belongs to another one of the
  // same identifier.
  if (found != atlasPackers().end() && found->second.id() == packer.id()) atlasPackers().erase(found);
}

void DynamicImageProxy::OnCreate() {
  // A target that was set beforehand is kept.
  if (!target) target = object().GetComponent<Engine::RawImage>();
}

void DynamicImageProxy::OnDestroy() {
  if (!packer) return;
  // Removed first, so that no later report calls into a destroyed proxy.
  packer->PackedLoadedCB.Remove(listener_);
  ReleaseCurSprite();
}

void DynamicImageProxy::LoadImage(const std::string& path, Ptr<DynamicAtlasPacker> usePacker) {
  // Covers a path that is still awaited as well, so repeating a request takes no second reference.
  if (imagePath == path) return;
  // usePacker counts only while no packer has been taken. Later calls stay with the first one, and
  // do nothing once it is gone.
  if (packer.id() == 0) {
    if (!usePacker) return;
    packer = usePacker;
    listener_ = packer->PackedLoadedCB.Add(
        *this, [this](std::string reported, Handle<Texture> texture, Rect uv) { OnPacked(reported, texture, uv); });
  }
  if (!packer) return;
  isValid = true;
  // Released before the new request, so that the new image can take over the slot just given up.
  if (imagePath && !imagePath->empty()) packer->ReleaseTexture(*imagePath);
  // The flag and the path must be set before AddTextureToPack, which may report before it returns;
  // OnPacked would otherwise ignore that report.
  isWaitLoading = true;
  imagePath = path;
  packer->AddTextureToPack(path);
}

// A proxy that already shows the page takes the reports for its path too: they come when its slot has moved.
void DynamicImageProxy::OnPacked(const std::string& path, const Handle<Texture>& texture, const Rect& uvRect) {
  if (!isValid || imagePath != path || !target) return;
  const bool movedSlot = !isWaitLoading && texture && target->texture() == texture;
  // When another proxy asks for the same path, this one hears of it too and sets the same place
  // again.
  if (!isWaitLoading && !movedSlot) return;
  isWaitLoading = false;
  // A report without a texture also ends the wait and empties the image.
  target->SetTexture(texture);
  target->SetUvRect(uvRect);
  // Makes up for a SetNativeSize that was called during the wait, once.
  if (needSetNativeSizeFlag) {
    target->SetNativeSize();
    needSetNativeSizeFlag = false;
  }
}

void DynamicImageProxy::ReleaseCurSprite() {
  if (!imagePath || imagePath->empty()) return;
  if (packer) packer->ReleaseTexture(*imagePath);
  // An empty path makes a second call return at the top, so the reference is given back once. It
  // also lets the same image be loaded again.
  imagePath = std::string();
  // The slot may soon hold another image, which this target would otherwise show.
  if (target) target->SetTexture(nullptr);
}

void DynamicImageProxy::SetNativeSize() {
  // The new image is not there yet, so the request is kept for OnPacked.
  if (isWaitLoading) {
    needSetNativeSizeFlag = true;
    return;
  }
  if (target) target->SetNativeSize();
  needSetNativeSizeFlag = false;
}

}  // namespace Brask
