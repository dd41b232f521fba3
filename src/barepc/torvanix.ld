/* The bare PC's image: one segment loaded at 1 MiB, the Multiboot header first, the flat
   binary (objcopy -O binary) the same bytes from __image_start to __data_end, then the BSS,
   which the entry clears, then the memory the arena takes. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(entry)

PHDRS {
  image PT_LOAD FLAGS(7);
}

SECTIONS {
  . = 0x100000;
  __image_start = .;
  .text : {
    KEEP(*(.multiboot))
    *(.text .text.*)
  } :image
  .rodata : ALIGN(16) { *(.rodata .rodata.*) } :image
  .init_array : ALIGN(4) {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  } :image
  .data : ALIGN(16) { *(.data .data.*) } :image
  . = ALIGN(16);
  __data_end = .;
  .bss : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    __bss_end = .;
  } :image
  __image_end = .;
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
