#pragma once
// The package's enumerations. Elements and collections hold their values as 32-bit signed
// integers; a value need not be one of the literals.
#include <cstdint>

namespace ZodovIroInfoRepo {

enum class DataClass : std::int32_t {
    Inherit = 0,
    Numeric = 1,
    Enum = 2,
    Bus = 3,
    Alias = 4,
    String = 5,
    Pointer = 6,
    Custom = 7,
    Opaque = 8,
    Image = 9,
};

enum class DenormalBehavior : std::int32_t {
    DENORMAL_TYPE_DEFAULT = 0,
    DENORMAL_TYPE_DAZ = 1,
    DENORMAL_TYPE_FTZ = 2,
};

enum class MessagePortType : std::int32_t {
    MESSAGE_PORT_NA = 0,
    MESSAGE_PORT_SEND = 1,
    MESSAGE_PORT_RECEIVE = 2,
    MESSAGE_PORT_TRIGGER = 3,
    MESSAGE_PORT_QUEUE = 4,
};

enum class ModelWideEventType : std::int32_t {
    Unspecified = 0,
    Initialize = 1,
    Terminate = 2,
    Reset = 3,
    ResetWithInit = 4,
};

enum class QueuePriorityOrder : std::int32_t {
    Q_PRIORITY_ASCENDING = 0,
    Q_PRIORITY_DESCENDING = 1,
};

enum class QueueType : std::int32_t {
    Q_TYPE_FIFO = 0,
    Q_TYPE_LIFO = 1,
    Q_TYPE_PRIORITY = 2,
};

enum class SolverMode : std::int32_t {
    SOLVER_MODE_SINGLETASKING = 0,
    SOLVER_MODE_MULTITASKING = 1,
};

enum class cvSolverType : std::int32_t {
    SOLVER_TYPE_VARIABLESTEP = 0,
    SOLVER_TYPE_FIXEDSTEP = 1,
};

} // namespace ZodovIroInfoRepo
