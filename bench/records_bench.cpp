// Records beside protobuf: the generated outport record, eight of its attributes set, built
// into the root's ordered containment inside one recorded transaction, read through its
// typed getters and by property handle, the build abandoned, a setter on a record already
// changed, and the memory one record holds; the same with protobuf messages (plain and
// arena-allocated, generated accessors and Reflection; for memory also a message of all 58
// fields) and with a plain struct in a std::vector. Records with their AUTOSAR mapping as a child are built, read and rolled back
// beside a plain struct owning its child. Run in one process, so the ratios between lines
// hold whatever the machine. Figures are per child of the owner (`per_child`).
#include "port_record.pb.h"
#include "records/allocation_counter.hpp"
#include "records/record_traits.hpp"

#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace records;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- the data every side stores

struct Sample {
    unsigned int portNumber;
    std::u16string label, storageClass, dictionaryClass, customClass, qualifier, identifier;
    std::string label8, storageClass8, dictionaryClass8, customClass8, qualifier8, identifier8;
    bool testpoint;
};

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

const std::vector<Sample>& samples(std::size_t n)
{
    static std::vector<Sample> made;
    while (made.size() < n) {
        const std::size_t i = made.size();
        // Texts as a compiled model holds them: a label long enough for the heap, short
        // storage-class names, empty optional names.
        Sample s{static_cast<unsigned int>(i + 1), {}, {}, {}, {}, {}, {}, "subsystem/gain_output_" + std::to_string(i), "Auto", "", "",
                 i % 4 == 0 ? "const" : "", "sig" + std::to_string(i), i % 3 == 0};
        s.label = wide(s.label8);
        s.storageClass = wide(s.storageClass8);
        s.dictionaryClass = wide(s.dictionaryClass8);
        s.customClass = wide(s.customClass8);
        s.qualifier = wide(s.qualifier8);
        s.identifier = wide(s.identifier8);
        made.push_back(std::move(s));
    }
    return made;
}

void perChild(benchmark::State& state, std::size_t n)
{
    state.counters["per_child"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---------------------------------------------------------------- the three sides

struct PlainRecord {
    unsigned int portNumber = 0;
    std::u16string label, storageClass, dictionaryClass, customClass, qualifier, identifier;
    bool testpoint = false;
};

void fill(PlainRecord& r, const Sample& s)
{
    r.portNumber = s.portNumber;
    r.label = s.label;
    r.storageClass = s.storageClass;
    r.dictionaryClass = s.dictionaryClass;
    r.customClass = s.customClass;
    r.qualifier = s.qualifier;
    r.identifier = s.identifier;
    r.testpoint = s.testpoint;
}

// The eight-field message and the one of all 58 fields name the eight alike.
template <class Message>
void fill(Message& r, const Sample& s)
{
    r.set_original_port_number(static_cast<int>(s.portNumber));
    r.set_compiled_signal_label(s.label8);
    r.set_raw_brex_storage_class(s.storageClass8);
    r.set_coder_dictionary_storage_class_name(s.dictionaryClass8);
    r.set_custom_storage_class_name(s.customClass8);
    r.set_brex_storage_type_qualifier(s.qualifier8);
    r.set_brex_signal_identifier(s.identifier8);
    r.set_brex_testpoint(s.testpoint);
}

void fill(LibraryRecord::Impl& r, const Sample& s)
{
    r.setOriginalPortNumber(s.portNumber);
    r.setCompiledSignalLabel(s.label);
    r.setRawBrexStorageClass(s.storageClass);
    r.setCoderDictionaryStorageClassName(s.dictionaryClass);
    r.setCustomStorageClassName(s.customClass);
    r.setBrexStorageTypeQualifier(s.qualifier);
    r.setBrexSignalIdentifier(s.identifier);
    r.setBrexTestpoint(s.testpoint);
}

// The AUTOSAR mapping a record with a child carries: two texts, as a plain struct holds them.
struct PlainChild {
    std::u16string portName = u"SignalOut";
    std::u16string elementName = u"value";
};

struct PlainRecordWithChild {
    PlainRecord record;
    std::unique_ptr<PlainChild> child;
};

// The builder every record's child is made from, holding the texts of a `PlainChild`.
std::unique_ptr<LibraryChild::Builder> childBuilder()
{
    const PlainChild texts;
    auto builder = std::make_unique<LibraryChild::Builder>();
    builder->setOrAdd(package().prop_AUTOSARPortInfo_PortName,
                      Value::createPrimitiveValue<std::u16string>(package().prop_AUTOSARPortInfo_PortName, texts.portName));
    builder->setOrAdd(package().prop_AUTOSARPortInfo_ElementName,
                      Value::createPrimitiveValue<std::u16string>(package().prop_AUTOSARPortInfo_ElementName, texts.elementName));
    return builder;
}

// A model, an owner and, once built, its records.
struct LibraryScene {
    Model model = Model::create();
    LibraryOwner owner = LibraryOwner::create(model);
    std::unique_ptr<LibraryChild::Builder> child = childBuilder();

    // Create, set the eight attributes and contain, for every child, in the open transaction;
    // with `withChild` each record then makes its AUTOSAR mapping from the child builder.
    void build(std::size_t n, bool withChild = false) const
    {
        const auto& data = samples(n);
        for (std::size_t i = 0; i < n; ++i) {
            LibraryRecord record = LibraryRecord::create(model);
            fill(*record.impl(), data[i]);
            sequenceOf(owner).push_back(record);
            if (withChild) {
                record.impl()->createIntoAutosarInfo(*child);
            }
        }
    }
    void buildCommitted(std::size_t n, bool withChild = false) const
    {
        Transaction t = Model::Impl::beginTransaction(model, false);
        build(n, withChild);
        t.commit();
    }
};

// A message of n records, of eight fields or of all 58.
template <class Records = cvbench::PortRecords>
std::unique_ptr<Records> protobufBuilt(std::size_t n)
{
    auto message = std::make_unique<Records>();
    const auto& data = samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        fill(*message->add_records(), data[i]);
    }
    return message;
}

std::vector<PlainRecord> plainBuilt(std::size_t n)
{
    std::vector<PlainRecord> records;
    const auto& data = samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        fill(records.emplace_back(), data[i]);
    }
    return records;
}

// ---------------------------------------------------------------- 7. start-up (first, so it is the first call)

void BM_FirstMetaPackageGetInstance(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(MetaPackageCv_zodoviro_info::getInstance());
        state.SetIterationTime(seconds(start));
    }
}
BENCHMARK(BM_FirstMetaPackageGetInstance)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void sizes(benchmark::internal::Benchmark* b) { b->RangeMultiplier(16)->Range(16, 65536)->UseManualTime(); }

// ---------------------------------------------------------------- 1. build

// Times `build(scene, n)` alone: making the scene before and dropping what was built after
// are left out.
template <class Prepare, class Build>
void timedBuilds(benchmark::State& state, Prepare&& prepare, Build&& build)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    samples(n);
    for (auto _ : state) {
        auto scene = prepare();
        const auto start = Clock::now();
        auto built = build(scene, n);
        state.SetIterationTime(seconds(start));
        benchmark::DoNotOptimize(built);
    }
    perChild(state, n);
}

void timedLibraryBuilds(benchmark::State& state, bool withChild)
{
    timedBuilds(
        state, [] { return std::make_unique<LibraryScene>(); },
        [withChild](const std::unique_ptr<LibraryScene>& scene, std::size_t n) {
            scene->buildCommitted(n, withChild);
            return true;
        });
}

void BM_Build_Library(benchmark::State& state) { timedLibraryBuilds(state, false); }
BENCHMARK(BM_Build_Library)->Apply(sizes);

void BM_Build_Protobuf(benchmark::State& state)
{
    timedBuilds(state, [] { return true; }, [](bool, std::size_t n) { return protobufBuilt(n); });
}
BENCHMARK(BM_Build_Protobuf)->Apply(sizes);

void BM_Build_ProtobufArena(benchmark::State& state)
{
    timedBuilds(
        state, [] { return std::make_unique<google::protobuf::Arena>(); },
        [](const std::unique_ptr<google::protobuf::Arena>& arena, std::size_t n) {
            auto* message = google::protobuf::Arena::CreateMessage<cvbench::PortRecords>(arena.get());
            const auto& data = samples(n);
            for (std::size_t i = 0; i < n; ++i) {
                fill(*message->add_records(), data[i]);
            }
            return message;
        });
}
BENCHMARK(BM_Build_ProtobufArena)->Apply(sizes);

void BM_Build_PlainVector(benchmark::State& state)
{
    timedBuilds(state, [] { return true; }, [](bool, std::size_t n) { return plainBuilt(n); });
}
BENCHMARK(BM_Build_PlainVector)->Apply(sizes);

// ---------------------------------------------------------------- 2. typed read

std::size_t typedDigest(const LibraryRecord::Impl& r)
{
    return static_cast<std::size_t>(r.getOriginalPortNumber()) + r.getCompiledSignalLabel().size() + r.getRawBrexStorageClass().size() +
           r.getCoderDictionaryStorageClassName().size() + r.getCustomStorageClassName().size() + r.getBrexStorageTypeQualifier().size() +
           r.getBrexSignalIdentifier().size() + r.getBrexTestpoint();
}

std::size_t plainDigest(const PlainRecord& r)
{
    return static_cast<std::size_t>(r.portNumber) + r.label.size() + r.storageClass.size() + r.dictionaryClass.size() +
           r.customClass.size() + r.qualifier.size() + r.identifier.size() + r.testpoint;
}

// Times one pass over every record of `range`, summing what `digest` reads of each.
template <class Range, class Digest>
void timedReads(benchmark::State& state, std::size_t n, Range& range, Digest&& digest)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        std::size_t sum = 0;
        for (auto& record : range) {
            sum += digest(record);
        }
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(seconds(start));
    }
    perChild(state, n);
}

void BM_TypedRead_Library(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    LibraryScene scene;
    scene.buildCommitted(n);
    timedReads(state, n, sequenceOf(scene.owner), [](const LibraryRecord& record) { return typedDigest(*record.impl()); });
}
BENCHMARK(BM_TypedRead_Library)->Apply(sizes);

void BM_TypedRead_Protobuf(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto message = protobufBuilt(n);
    timedReads(state, n, message->records(), [](const cvbench::PortRecord& r) {
        return static_cast<std::size_t>(r.original_port_number()) + r.compiled_signal_label().size() +
               r.raw_brex_storage_class().size() + r.coder_dictionary_storage_class_name().size() + r.custom_storage_class_name().size() +
               r.brex_storage_type_qualifier().size() + r.brex_signal_identifier().size() + r.brex_testpoint();
    });
}
BENCHMARK(BM_TypedRead_Protobuf)->Apply(sizes);

void BM_TypedRead_PlainVector(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto records = plainBuilt(n);
    timedReads(state, n, records, [](const PlainRecord& r) { return plainDigest(r); });
}
BENCHMARK(BM_TypedRead_PlainVector)->Apply(sizes);

// ---------------------------------------------------------------- 3. reflective read

// The eight attributes read through the class's own property handles.
std::size_t reflectiveDigest(const ModelElement::Impl& r)
{
    const auto& fields = recordFields();
    const auto& tag = ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS;
    auto sum = static_cast<std::size_t>(r.getPropertyValue(fields[0], tag).getValue<unsigned int>());
    for (std::size_t f = 1; f + 1 < fields.size(); ++f) {
        sum += r.getPropertyValue(fields[f], tag).getValue<std::u16string>().size();
    }
    return sum + r.getPropertyValue(fields.back(), tag).getValue<bool>();
}

void BM_ReflectiveRead_Library(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    LibraryScene scene;
    scene.buildCommitted(n);
    timedReads(state, n, sequenceOf(scene.owner), [](const LibraryRecord& record) { return reflectiveDigest(*record.getImpl()); });
}
BENCHMARK(BM_ReflectiveRead_Library)->Apply(sizes);

void BM_ReflectiveRead_Protobuf(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto message = protobufBuilt(n);
    const google::protobuf::Descriptor* descriptor = cvbench::PortRecord::descriptor();
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    for (int f = 0; f < descriptor->field_count(); ++f) {
        fields.push_back(descriptor->field(f));
    }
    timedReads(state, n, message->records(), [&](const cvbench::PortRecord& r) {
        const google::protobuf::Reflection* reflection = r.GetReflection();
        auto sum = static_cast<std::size_t>(reflection->GetInt32(r, fields[0]));
        for (std::size_t f = 1; f + 1 < fields.size(); ++f) {
            sum += reflection->GetString(r, fields[f]).size();
        }
        return sum + reflection->GetBool(r, fields.back());
    });
}
BENCHMARK(BM_ReflectiveRead_Protobuf)->Apply(sizes);

// ---------------------------------------------------------------- 4. abandoning the build

// Times the end of the build's transaction without a commit.
void timedAbandonedBuilds(benchmark::State& state, bool withChild)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    samples(n);
    for (auto _ : state) {
        LibraryScene scene;
        std::optional<Transaction> t(Model::Impl::beginTransaction(scene.model, false));
        scene.build(n, withChild);
        const auto start = Clock::now();
        t.reset();
        state.SetIterationTime(seconds(start));
        if (sequenceOf(scene.owner).size() != 0) {
            state.SkipWithError("the build was not undone");
        }
    }
    perChild(state, n);
}

void BM_AbandonBuild_Library(benchmark::State& state) { timedAbandonedBuilds(state, false); }
BENCHMARK(BM_AbandonBuild_Library)->Apply(sizes);

// ---------------------------------------------------------------- records with a child

std::vector<PlainRecordWithChild> plainBuiltWithChild(std::size_t n)
{
    std::vector<PlainRecordWithChild> records;
    const auto& data = samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto& r = records.emplace_back();
        fill(r.record, data[i]);
        r.child = std::make_unique<PlainChild>();
    }
    return records;
}

void BM_BuildWithChild_Library(benchmark::State& state) { timedLibraryBuilds(state, true); }
BENCHMARK(BM_BuildWithChild_Library)->Apply(sizes);

void BM_BuildWithChild_PlainVector(benchmark::State& state)
{
    timedBuilds(state, [] { return true; }, [](bool, std::size_t n) { return plainBuiltWithChild(n); });
}
BENCHMARK(BM_BuildWithChild_PlainVector)->Apply(sizes);

void BM_TypedReadWithChild_Library(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    LibraryScene scene;
    scene.buildCommitted(n, true);
    if (LibraryRecord(sequenceOf(scene.owner)[n - 1]).impl()->getAutosarInfo().impl()->getPortName() != PlainChild().portName) {
        state.SkipWithError("the child was not made from the builder");
    }
    timedReads(state, n, sequenceOf(scene.owner), [](const LibraryRecord& record) {
        const LibraryRecord::Impl& r = *record.impl();
        const LibraryChild child = r.getAutosarInfo();
        return typedDigest(r) + child.impl()->getPortName().size() + child.impl()->getElementName().size();
    });
}
BENCHMARK(BM_TypedReadWithChild_Library)->Apply(sizes);

void BM_TypedReadWithChild_PlainVector(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto records = plainBuiltWithChild(n);
    timedReads(state, n, records, [](const PlainRecordWithChild& r) {
        return plainDigest(r.record) + r.child->portName.size() + r.child->elementName.size();
    });
}
BENCHMARK(BM_TypedReadWithChild_PlainVector)->Apply(sizes);

// The child reached through the containment's property handle, its texts through theirs.
void BM_ReflectiveReadWithChild_Library(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    LibraryScene scene;
    scene.buildCommitted(n, true);
    const auto& tag = ModelElement::Impl::ReflectionPrivateTag::PUBLIC_ACCESS;
    timedReads(state, n, sequenceOf(scene.owner), [&](const LibraryRecord& record) {
        const ModelElement::Impl& r = *record.getImpl();
        const auto child = r.getPropertyValue(package().prop_OutportInformation_autosarInfo, tag).getValue<LibraryChild>();
        const ModelElement::Impl& c = *child.getImpl();
        return reflectiveDigest(r) + c.getPropertyValue(package().prop_AUTOSARPortInfo_PortName, tag).getValue<std::u16string>().size() +
               c.getPropertyValue(package().prop_AUTOSARPortInfo_ElementName, tag).getValue<std::u16string>().size();
    });
}
BENCHMARK(BM_ReflectiveReadWithChild_Library)->Apply(sizes);

void BM_AbandonBuildWithChild_Library(benchmark::State& state) { timedAbandonedBuilds(state, true); }
BENCHMARK(BM_AbandonBuildWithChild_Library)->Apply(sizes);

// What a plain vector does instead of a rollback: drop what it built.
void BM_DropWithChild_PlainVector(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    samples(n);
    for (auto _ : state) {
        auto records = std::make_optional(plainBuiltWithChild(n));
        const auto start = Clock::now();
        records.reset();
        state.SetIterationTime(seconds(start));
    }
    perChild(state, n);
}
BENCHMARK(BM_DropWithChild_PlainVector)->Apply(sizes);

// ---------------------------------------------------------------- 5. a setter on a record already changed

template <class Set>
void timedSetters(benchmark::State& state, std::size_t n, Set&& set)
{
    // One pass warms every record, then the allocations of a second pass are counted.
    for (std::size_t i = 0; i < n; ++i) {
        set(i, i & 1);
    }
    const auto before = allocationCount().allocations;
    for (std::size_t i = 0; i < n; ++i) {
        set(i, !(i & 1));
    }
    state.counters["allocs_per_setter"] = static_cast<double>(allocationCount().allocations - before) / static_cast<double>(n);
    // Each pass gives every record the other label, so every call is a change.
    std::size_t k = 0;
    bool flip = false;
    for (auto _ : state) {
        set(k, ((k & 1) != 0) != flip);
        if (++k == n) {
            k = 0;
            flip = !flip;
        }
    }
}

void setterSizes(benchmark::internal::Benchmark* b) { b->RangeMultiplier(16)->Range(16, 65536); }

// Two labels of the same length, long enough for the heap, taken in turn.
const std::u16string& label(bool odd)
{
    static const std::u16string labels[2] = {u"subsystem/changed_output_a", u"subsystem/changed_output_b"};
    return labels[odd];
}

void BM_SetterOnChangedRecord_Library(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    LibraryScene scene;
    scene.buildCommitted(n);
    std::vector<LibraryRecord> records(sequenceOf(scene.owner).begin(), sequenceOf(scene.owner).end());
    Transaction t = Model::Impl::beginTransaction(scene.model, false);
    for (const LibraryRecord& r : records) {
        r.impl()->setCompiledSignalLabel(label(true)); // each record's first change
    }
    timedSetters(state, n, [&](std::size_t i, bool odd) { records[i].impl()->setCompiledSignalLabel(label(odd)); });
}
BENCHMARK(BM_SetterOnChangedRecord_Library)->Apply(setterSizes);

void BM_SetterOnChangedRecord_Protobuf(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto message = protobufBuilt(n);
    const std::string labels[2] = {"subsystem/changed_output_a", "subsystem/changed_output_b"};
    timedSetters(state, n,
                 [&](std::size_t i, bool odd) { message->mutable_records(static_cast<int>(i))->set_compiled_signal_label(labels[odd]); });
}
BENCHMARK(BM_SetterOnChangedRecord_Protobuf)->Apply(setterSizes);

void BM_SetterOnChangedRecord_PlainVector(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    auto records = plainBuilt(n);
    timedSetters(state, n, [&](std::size_t i, bool odd) { records[i].label = label(odd); });
}
BENCHMARK(BM_SetterOnChangedRecord_PlainVector)->Apply(setterSizes);

// ---------------------------------------------------------------- 6. memory per record

template <class Build>
void memoryPerRecord(benchmark::State& state, Build&& build)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    samples(n);
    double bytes = 0;
    for (auto _ : state) {
        bytes = build(n) / static_cast<double>(n);
        state.SetIterationTime(1e-9);
    }
    state.counters["bytes_per_record"] = bytes;
}

void BM_Memory_Library(benchmark::State& state)
{
    double allocations = 0;
    memoryPerRecord(state, [&](std::size_t n) {
        LibraryScene scene;
        const auto before = allocationCount();
        scene.buildCommitted(n);
        const auto after = allocationCount();
        allocations = static_cast<double>(after.allocations - before.allocations) / static_cast<double>(n);
        return static_cast<double>(after.liveBytes - before.liveBytes);
    });
    // Every block the build asked for, per record, the ones given back before its end too.
    state.counters["allocs_per_record"] = allocations;
}
BENCHMARK(BM_Memory_Library)->Apply(sizes)->Iterations(1);

// What the open transaction holds for committed records changed in it: each record's change
// record and old values after its first change (one attribute), and after three.
void changeMemory(benchmark::State& state, bool three)
{
    double allocations = 0;
    memoryPerRecord(state, [&](std::size_t n) {
        LibraryScene scene;
        scene.buildCommitted(n);
        std::vector<LibraryRecord> records(sequenceOf(scene.owner).begin(), sequenceOf(scene.owner).end());
        Transaction t = Model::Impl::beginTransaction(scene.model, false);
        const auto before = allocationCount();
        for (const LibraryRecord& r : records) {
            r.impl()->setCompiledSignalLabel(label(true));
            if (three) {
                r.impl()->setOriginalPortNumber(0xFFFFu);
                r.impl()->setBrexTestpoint(!r.impl()->getBrexTestpoint());
            }
        }
        const auto after = allocationCount();
        allocations = static_cast<double>(after.allocations - before.allocations) / static_cast<double>(n);
        return static_cast<double>(after.liveBytes - before.liveBytes);
    });
    state.counters["allocs_per_record"] = allocations;
}

void BM_ChangeMemory_OneAttribute_Library(benchmark::State& state) { changeMemory(state, false); }
BENCHMARK(BM_ChangeMemory_OneAttribute_Library)->Apply(sizes)->Iterations(1);
void BM_ChangeMemory_ThreeAttributes_Library(benchmark::State& state) { changeMemory(state, true); }
BENCHMARK(BM_ChangeMemory_ThreeAttributes_Library)->Apply(sizes)->Iterations(1);

void BM_Memory_Protobuf(benchmark::State& state)
{
    memoryPerRecord(state, [](std::size_t n) { return static_cast<double>(protobufBuilt(n)->SpaceUsedLong()); });
}
BENCHMARK(BM_Memory_Protobuf)->Apply(sizes)->Iterations(1);

// The fair peer: a message with a field for each of the record's 58 properties.
void BM_Memory_ProtobufFull(benchmark::State& state)
{
    memoryPerRecord(state, [](std::size_t n) { return static_cast<double>(protobufBuilt<cvbench::FullOutportRecords>(n)->SpaceUsedLong()); });
}
BENCHMARK(BM_Memory_ProtobufFull)->Apply(sizes)->Iterations(1);

void BM_Memory_PlainVector(benchmark::State& state)
{
    memoryPerRecord(state, [](std::size_t n) {
        const auto before = allocationCount().liveBytes;
        auto records = plainBuilt(n);
        return static_cast<double>(allocationCount().liveBytes - before);
    });
}
BENCHMARK(BM_Memory_PlainVector)->Apply(sizes)->Iterations(1);

} // namespace
