/*
 * Turns a tip number into a plain function pointer that builds the matching tip, so a caller can
 * test for null before anything is created. The lookup keeps no state beyond one constant table.
 */
#include "project/location/tips/TipFactory.h"

#include <array>

#include "project/location/tips/Tip1.h"
#include "project/location/tips/Tip10.h"
#include "project/location/tips/Tip11.h"
#include "project/location/tips/Tip12.h"
#include "project/location/tips/Tip13.h"
#include "project/location/tips/Tip14.h"
#include "project/location/tips/Tip2.h"
#include "project/location/tips/Tip3.h"
#include "project/location/tips/Tip4.h"
#include "project/location/tips/Tip5.h"
#include "project/location/tips/Tip6.h"
#include "project/location/tips/Tip7.h"
#include "project/location/tips/Tip8.h"
#include "project/location/tips/Tip9.h"

namespace project::location::tips {

namespace {
// Gives the tip constructors one common signature, since the address of a constructor can't be
// taken.
template <class T>
std::shared_ptr<Tip> make() {
    return std::make_shared<T>();
}
// Number n at index n - 1.
const std::array<TipFactory::TipClass, TipFactory::LAST> TABLE = {
    &make<Tip1>, &make<Tip2>, &make<Tip3>,  &make<Tip4>,  &make<Tip5>,  &make<Tip6>,  &make<Tip7>,
    &make<Tip8>, &make<Tip9>, &make<Tip10>, &make<Tip11>, &make<Tip12>, &make<Tip13>, &make<Tip14>,
};
}  // namespace

TipFactory::TipClass TipFactory::getTipClassByNum(int num) {
    // Keeps the index inside the table: 0 and 15 give null, 14 reads index 13.
    if (num < FIRST || num > LAST)
        return nullptr;
    return TABLE[static_cast<std::size_t>(num - 1)];
}

}  // namespace project::location::tips
