/*
 * Lets headers name CompOperation by pointer or reference without its definition.
 */
#pragma once
namespace Corvanta::Lang::Computations {
class CompOperation;
}
