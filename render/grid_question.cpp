/*
 * Holds one question for the whole program; scoped objects swap theirs in and restore the previous
 * one, so they must end in reverse order.
 */
#include "render/grid_question.h"

#include <utility>

namespace {

GridUnitQuestion& Installed() {
  static GridUnitQuestion question;
  return question;
}

}  // namespace

const GridUnitQuestion& CurrentGridUnitQuestion() {
  return Installed();
}

ScopedGridUnitQuestion::ScopedGridUnitQuestion(GridUnitQuestion question)
    : previous_(std::exchange(Installed(), std::move(question))) {}

ScopedGridUnitQuestion::~ScopedGridUnitQuestion() {
  Installed() = std::move(previous_);
}
