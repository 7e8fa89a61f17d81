// The fields of a play record, one by one, without naming them: a record is a flat struct of
// numbers, and a structured binding takes it apart in declaration order. What is reset and hashed
// through this can never leave out a field that a later change adds to a record.
#pragma once
#include <cstddef>
#include <type_traits>

namespace record_fields {

// Converts to any field type, to count the fields a record can be built from.
struct AnyField {
    // Converts to any type T, so inside a braced initialiser one AnyField can stand for a field of
    // any type. It is only named inside the requires-expression below, which is unevaluated, so
    // this operator is never run.
    template <typename T>
    constexpr operator T() const noexcept {
        // Returns a value-initialised T. The body only has to be a valid constant expression; the
        // requires-check looks at the declaration alone.
        return T{};
    }
};

// Counts the fields by growing the pack Fields one AnyField per step, starting empty, until the
// record can no longer be built from them.
template <typename Record, typename... Fields>
constexpr size_t CountFields() {
    // Aggregate initialisation accepts fewer initialisers than fields but not more, so the test
    // passes for every count up to the field count and fails at one past it. Example with a record
    // of int and float: one AnyField passes, two pass, three fail, so the count is 2.
    if constexpr (requires { Record{Fields{}..., AnyField{}}; }) {
        // Each passing step recurses with one more AnyField, so the template recursion is as deep
        // as the record has fields.
        return CountFields<Record, Fields..., AnyField>();
    } else {
        // The largest pack that built the record is the field count. An empty struct gives 0,
        // which the static_assert in VisitRecordFields rejects.
        return sizeof...(Fields);
    }
}

}  // namespace record_fields

// Matches the branches written out in VisitRecordFields: a structured binding needs one name per
// field spelled in the source, so raising this limit also needs new branches up to the new count.
constexpr size_t MaxRecordFields = 32;

// Calls visit(field) for every field of `record`, in declaration order.
template <typename Record, typename Visit>
void VisitRecordFields(Record& record, Visit&& visit) {
    using Plain = std::remove_const_t<Record>;
    // Both properties are required: CountFields tests brace initialisation, which needs an
    // aggregate, and the bindings below need every field reachable as a public direct member.
    // Plain is the record's type without const, so a const record is counted like its plain type
    // and its bindings come out const.
    static_assert(std::is_aggregate_v<Plain> && std::is_trivially_copyable_v<Plain>,
                  "a play record is a flat struct of numbers");
    // n is a compile-time constant, so exactly one branch below is kept. In a template the
    // discarded branches are never instantiated, which is why their bindings, whose name counts do
    // not match the record, cause no error.
    constexpr size_t n = record_fields::CountFields<Plain>();
    // A record with no fields would match no branch and visit nothing; one with more than 32 would
    // fall past the last branch and likewise visit nothing, so both cases are stopped here at
    // compile time.
    static_assert(n >= 1 && n <= MaxRecordFields, "a play record has 1 to 32 fields");
    // Every branch repeats one pattern: bind exactly n names by reference, then call visit on each
    // in order.
    if constexpr (n == 1) {
        // auto& binds to the record itself, so each name refers to a member and changes made by
        // visit reach the record.
        auto& [f0] = record;
        // visit gets the field as an lvalue of its own type, so a generic lambda sees int, float
        // and other field types as they are.
        visit(f0);
    } else if constexpr (n == 2) {
        // The count of names must equal the record's field count exactly, or the binding is
        // ill-formed; n guarantees it here.
        auto& [f0, f1] = record;
        visit(f0); visit(f1);
    } else if constexpr (n == 3) {
        auto& [f0, f1, f2] = record;
        visit(f0); visit(f1); visit(f2);
    } else if constexpr (n == 4) {
        auto& [f0, f1, f2, f3] = record;
        visit(f0); visit(f1); visit(f2); visit(f3);
    } else if constexpr (n == 5) {
        auto& [f0, f1, f2, f3, f4] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4);
    } else if constexpr (n == 6) {
        auto& [f0, f1, f2, f3, f4, f5] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5);
    } else if constexpr (n == 7) {
        auto& [f0, f1, f2, f3, f4, f5, f6] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6);
    } else if constexpr (n == 8) {
        // Calls run left to right in declaration order, so a hash built through visit depends on
        // the field order as well as the values.
        auto& [f0, f1, f2, f3, f4, f5, f6, f7] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7);
    } else if constexpr (n == 9) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8);
    } else if constexpr (n == 10) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9);
    } else if constexpr (n == 11) {
        // An 11-field record, for example, lands here and visit runs eleven times, f0 first.
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10);
    } else if constexpr (n == 12) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11);
    } else if constexpr (n == 13) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12);
    } else if constexpr (n == 14) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13);
    } else if constexpr (n == 15) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14);
    } else if constexpr (n == 16) {
        // Each branch adds one name and one call to the one before it; a new branch must keep the
        // names consecutive so no field is skipped.
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15);
    } else if constexpr (n == 17) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16);
    } else if constexpr (n == 18) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17);
    } else if constexpr (n == 19) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18);
    } else if constexpr (n == 20) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19);
    } else if constexpr (n == 21) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20);
    } else if constexpr (n == 22) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21);
    } else if constexpr (n == 23) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22);
    } else if constexpr (n == 24) {
        // The bindings are references, never copies, so a reset through visit writes straight into
        // the record.
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23);
    } else if constexpr (n == 25) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23); visit(f24);
    } else if constexpr (n == 26) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23); visit(f24); visit(f25);
    } else if constexpr (n == 27) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23); visit(f24); visit(f25); visit(f26);
    } else if constexpr (n == 28) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23); visit(f24); visit(f25); visit(f26); visit(f27);
    } else if constexpr (n == 29) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23); visit(f24); visit(f25); visit(f26); visit(f27); visit(f28);
    } else if constexpr (n == 30) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23); visit(f24); visit(f25); visit(f26); visit(f27); visit(f28); visit(f29);
    } else if constexpr (n == 31) {
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30] = record;
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23); visit(f24); visit(f25); visit(f26); visit(f27); visit(f28); visit(f29); visit(f30);
    } else if constexpr (n == 32) {
        // The last branch, at MaxRecordFields; a record with 33 fields is rejected by the
        // static_assert above rather than reaching here.
        auto& [f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31] = record;
        // f31 is the 32nd field, the last one a record may have under the current limit.
        visit(f0); visit(f1); visit(f2); visit(f3); visit(f4); visit(f5); visit(f6); visit(f7); visit(f8); visit(f9); visit(f10); visit(f11); visit(f12); visit(f13); visit(f14); visit(f15); visit(f16); visit(f17); visit(f18); visit(f19); visit(f20); visit(f21); visit(f22); visit(f23); visit(f24); visit(f25); visit(f26); visit(f27); visit(f28); visit(f29); visit(f30); visit(f31);
    }
}
