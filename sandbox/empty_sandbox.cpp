/*
 * Registers the empty scene's class and adds no other behaviour.
 */
#include "sandbox/empty_sandbox.h"

ENGINE_REGISTER_CLASS(EmptySandbox)
