#include "platform/graphics/graphic.h"

namespace velk {

void TGraphic::LoadFromStream(TStream& /*stream*/) { throw EInvalidGraphic("This kind of graphic cannot be loaded"); }

void TGraphic::SaveToStream(TStream& /*stream*/) { throw EInvalidGraphic("This kind of graphic cannot be saved"); }

}  // namespace velk
