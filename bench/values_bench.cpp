// Cost of carrying one datum in a qf::zero::Value (build with its check, typed read, the
// compatibility check alone, copy, hash, equality) against doing the same with the plain
// datum, for an int, a UTF-16 string and a RateInfo record.
#include "fixture_meta.hpp"

#include "framework/values/rate_info.hpp"
#include "framework/values/typed_values.hpp"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using qf::zero::Value;
using ZodovIroInfoRepo::RateInfo;
using values_fixture::FixtureMeta;

// One datum per type and the property a value of it is built for.
template <class T>
struct Sample;

template <>
struct Sample<int> {
    static int datum() { return 42; }
    static const qf::zero::meta::Property& property() { return FixtureMeta::get().requiredCount; }
};

template <>
struct Sample<std::u16string> {
    // Long enough to live on the heap, as block paths and partition names do.
    static std::u16string datum() { return u"model/subsystem/inport_17"; }
    static const qf::zero::meta::Property& property() { return FixtureMeta::get().noteText; }
};

template <>
struct Sample<RateInfo> {
    static RateInfo datum()
    {
        return RateInfo().setPeriod(0.01).setOffset(0.0).setNonFcnCallPartitionName(u"partition_main_rate").setRateIdx(1).setPriority(40);
    }
    static const qf::zero::meta::Property& property() { return FixtureMeta::get().rateInfoProperty; }
};

template <class T>
Value sampleValue()
{
    return Value::createPrimitiveValue<T>(Sample<T>::property(), Sample<T>::datum());
}

// ---------------------------------------------------------------- building

template <class T>
void BM_PlainCopy(benchmark::State& state)
{
    const T source = Sample<T>::datum();
    for (auto _ : state) {
        T copy = source;
        benchmark::DoNotOptimize(copy);
    }
}

template <class T>
void BM_ValueCreate(benchmark::State& state)
{
    const qf::zero::meta::Property& property = Sample<T>::property();
    const T source = Sample<T>::datum();
    for (auto _ : state) {
        Value value = Value::createPrimitiveValue<T>(property, source);
        benchmark::DoNotOptimize(value);
    }
}

template <class T>
void BM_ValueCopy(benchmark::State& state)
{
    const Value source = sampleValue<T>();
    for (auto _ : state) {
        Value copy = source;
        benchmark::DoNotOptimize(copy);
    }
}

// ---------------------------------------------------------------- reading

template <class T>
void BM_PlainRead(benchmark::State& state)
{
    const T cell = Sample<T>::datum();
    const T* held = &cell;
    for (auto _ : state) {
        benchmark::DoNotOptimize(held);
        T datum = *held;
        benchmark::DoNotOptimize(datum);
    }
}

template <class T>
void BM_ValueGetValue(benchmark::State& state)
{
    const Value value = sampleValue<T>();
    for (auto _ : state) {
        T datum = value.getValue<T>();
        benchmark::DoNotOptimize(datum);
    }
}

template <class T>
void BM_ValueCheckCompatible(benchmark::State& state)
{
    const Value value = sampleValue<T>();
    for (auto _ : state) {
        value.checkCompatible<T>();
        benchmark::ClobberMemory();
    }
}

// ---------------------------------------------------------------- hashing and comparing

template <class T>
void BM_PlainHash(benchmark::State& state)
{
    const T datum = Sample<T>::datum();
    for (auto _ : state) {
        std::size_t h = std::hash<T>()(datum);
        benchmark::DoNotOptimize(h);
    }
}

template <class T>
void BM_ValueHash(benchmark::State& state)
{
    const Value value = sampleValue<T>();
    for (auto _ : state) {
        std::uint64_t h = value.hash();
        benchmark::DoNotOptimize(h);
    }
}

// Two equal data held apart, so the comparison reads both.
template <class T>
void BM_PlainEqual(benchmark::State& state)
{
    const T a = Sample<T>::datum();
    const T b = Sample<T>::datum();
    for (auto _ : state) {
        bool same = a == b;
        benchmark::DoNotOptimize(same);
    }
}

template <class T>
void BM_ValueEqual(benchmark::State& state)
{
    const Value a = sampleValue<T>();
    const Value b = sampleValue<T>();
    for (auto _ : state) {
        bool same = a == b;
        benchmark::DoNotOptimize(same);
    }
}

// Every figure of one datum type, each library figure after its plain baseline.
#define CV_VALUE_BENCHMARKS(T)                      \
    BENCHMARK_TEMPLATE(BM_PlainCopy, T);            \
    BENCHMARK_TEMPLATE(BM_ValueCreate, T);          \
    BENCHMARK_TEMPLATE(BM_ValueCopy, T);            \
    BENCHMARK_TEMPLATE(BM_PlainRead, T);            \
    BENCHMARK_TEMPLATE(BM_ValueGetValue, T);        \
    BENCHMARK_TEMPLATE(BM_ValueCheckCompatible, T); \
    BENCHMARK_TEMPLATE(BM_PlainHash, T);            \
    BENCHMARK_TEMPLATE(BM_ValueHash, T);            \
    BENCHMARK_TEMPLATE(BM_PlainEqual, T);           \
    BENCHMARK_TEMPLATE(BM_ValueEqual, T)

using String = std::u16string;
CV_VALUE_BENCHMARKS(int);
CV_VALUE_BENCHMARKS(String);
CV_VALUE_BENCHMARKS(RateInfo);

} // namespace
