/*
 * Holds the process-wide count of event assignments, starting from zero.
 */
#include "platform/core/Events.h"

std::atomic<EventAssignments::TCount> EventAssignments::s_count{0};
