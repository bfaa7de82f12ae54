/*
 * Ties an object to its maker, so that releasing it needs no pool argument.
 */
#include "game/world/MyObject.h"

#include <fmt/format.h>

#include <stdexcept>

#include "game/world/MyObjectPool.h"

namespace game {

void MyObject::Init_MyObject(MyObjectPool& myObjectPool) {
  _myObjectPool = &myObjectPool;
  // Post-increment: the first object gets 0 and the counter then reads 1.
  _id = _commonId_MyPoolObject++;
}

void MyObject::Release_MyObject() {
  if (_myObjectPool == nullptr) {
    throw std::logic_error(fmt::format("release of '{}', which no pool made", Name()));
  }
  OnRelease_MyObject.Invoke();
  _myObjectPool->Release(*this);
}

}  // namespace game
