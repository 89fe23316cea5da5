# Every operation of the wave player is in the program's dynamic symbol
# table under its C++ name (cmake -DPROGRAM=<file> -P exports.cmake).
execute_process(COMMAND nm -DC ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
set(expected
  "TWavePlay::TWavePlay(Classes::TComponent*)"
  "TWavePlay::~TWavePlay()"
  "TWavePlay::ChangeSoundName(System::AnsiString)"
  "TWavePlay::ChangeSoundType(TSoundType)"
  "TWavePlay::OpenClose(bool)"
  "TWavePlay::LoadSound()"
  "TWavePlay::Open()"
  "TWavePlay::Close()"
  "TWavePlay::Play()"
  "TWavePlay::Stop()"
  "Sound::Register()")
set(missing "")
foreach(name IN LISTS expected)
  string(FIND "${symbols}" " ${name}\n" at)
  if(at EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not exported: ${missing}")
endif()
