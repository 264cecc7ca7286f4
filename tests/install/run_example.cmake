# The example program against the shipped library: a record built with a child through
# builders, one edit committed and one rolled back, read back through the exported API. It
# must end cleanly and print the record as the committed edit left it.
execute_process(COMMAND ${EXAMPLE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example program failed (${status}):\n${out}\n${err}")
endif()
set(expected "after one committed and one abandoned edit:
  port 1 'vehicleSpeed', design range [0, 250]
  AUTOSAR port 'SpeedOut', element 'speedValue'
  2 rate(s), first period 0.01
root holds 1 output port(s); the model holds 3 element(s)
")
string(FIND "${out}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the example program printed\n${out}\nwhere it should end with\n${expected}")
endif()
