; A DOS program of the game's main-loop shape, for the window's CPU figure beside a PC emulator:
; 640 x 480 in 16 colours (mode 12h), the mouse driver reset, then for ever, without a wait: the
; BIOS tick, the mouse's position, the colour of the pixel under it.
; Assembled with nasm as a .COM file: nasm -f bin -o busy.com busy_loop.asm

        org     100h

        mov     ax, 0012h               ; mode 12h
        int     10h
        xor     ax, ax                  ; mouse driver: reset
        int     33h
        mov     ax, 0001h               ; and show its pointer
        int     33h

pass:
        xor     ah, ah                  ; the BIOS tick count
        int     1Ah
        mov     ax, 0003h               ; the mouse's position: CX column, DX row
        int     33h
        mov     ah, 0Dh                 ; the pixel's colour there, page 0
        xor     bh, bh
        int     10h
        jmp     pass
