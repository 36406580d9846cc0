// Compiled by the test ClassCastNeedsTheClassesOwnInformation, which expects the compiler to
// refuse it: TForgetful does not declare PRAVIX_CLASS, so its class information is its base's,
// and a cast to it would take any object of the base for a TForgetful.

#include "platform/core/Component.h"

class TForgetful : public TPersistent {};

TForgetful* CastToForgetful(TObject* object) { return ClassCast<TForgetful>(object); }
