#pragma once

#include <concepts>

namespace velk {

// Sorts items that are known only by their indexes; compare(i, j) is negative, zero or positive. It is not stable,
// and stays inside the range even when the comparison contradicts itself.
void QuickSortRange(int left, int right, const std::invocable<int, int> auto& compare,
                    const std::invocable<int, int> auto& swap) {
    while (left < right) {
        int i = left, j = right, pivot = left + (right - left) / 2;
        while (i <= j) {
            while (i < right && compare(i, pivot) < 0) ++i;
            while (j > left && compare(j, pivot) > 0) --j;
            if (i > j) break;
            pivot = i == pivot ? j : j == pivot ? i : pivot;
            swap(i++, j--);
        }
        QuickSortRange(left, j, compare, swap);
        left = i;
    }
}

void QuickSortAll(int count, const std::invocable<int, int> auto& compare, const std::invocable<int, int> auto& swap) {
    QuickSortRange(0, count - 1, compare, swap);
}

}  // namespace velk
