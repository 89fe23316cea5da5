object GameWnd: TGameWnd
  Left = 256
  Top = 205
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Erschiess den Hamster ...'
  ClientHeight = 453
  ClientWidth = 632
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.Data = {file '../resources/MainIcon.ico'}
  Position = poScreenCenter
  OnClose = FormClose
  OnMouseUp = FormMouseUp
  OnPaint = FormPaint
  PixelsPerInch = 96
  TextHeight = 13
  object Timer1: TTimer
    Enabled = False
    OnTimer = Timer1Timer
    Left = 8
    Top = 8
  end
  object WavePlay1: TWavePlay
    SoundName = 'TreffSchuss'
    SoundType = sndResource
    PlayMode = sndPlayAsync
    Left = 40
    Top = 8
  end
  object WavePlay2: TWavePlay
    SoundName = 'Schuss'
    SoundType = sndResource
    PlayMode = sndPlayAsync
    Left = 72
    Top = 8
  end
end
